# Writes the page's files, each with the SHA-256 of its contents, and a version made from
# them all into the offline worker (sw.js): cmake -DSITE=<site> -DWORKER=<web/shell/sw.js> -P ...
# Run after every other step that changes a file of the page.
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "(\\.gz|\\.br|^sw\\.js)$")
# The home-screen icons are kept too: the browser reads the manifest's icons on every
# start, also an offline one.
list(SORT files)
set(digest "")
set(hashes "")
foreach(name ${files})
  if(IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND digest "${name}:${hash}\n")
  if(hashes)
    string(APPEND hashes ",\n  ")
  endif()
  string(APPEND hashes "\"${name}\": \"${hash}\"")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 TOYSWAP_CACHE_VERSION)
set(TOYSWAP_CACHE_HASHES "{\n  ${hashes}\n}")
configure_file(${WORKER} ${SITE}/sw.js @ONLY)
