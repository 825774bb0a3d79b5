# Which backend sources each build takes, in one place. The desktop build leaves out the
# browser's backends, the browser build the desktop's; neither kind of file carries a
# guard of its own. Paths are relative to src/platform.
set(TOYSWAP_BROWSER_BACKENDS
  audio/BrowserPageAudio.cpp
  crypto/BrowserCrypto.cpp
  render/BrowserFontLocator.cpp
  store/LocalStorage.cpp
  store/BrowserNoFileStore.cpp
  system/BrowserAddressOpener.cpp
  system/BrowserHaptics.cpp
  system/BrowserNoProcesses.cpp
  system/BrowserWorkerThread.cpp)
set(TOYSWAP_DESKTOP_BACKENDS
  audio/DesktopPageAudio.cpp
  store/SqliteStore.cpp
  store/BackgroundStore.cpp
  crypto/Crypto.cpp
  render/FontLocator.cpp
  system/DesktopHaptics.cpp
  system/DesktopSpawn.cpp
  system/WorkerThread.cpp)

# toyswap_drop_backends(LIST_VAR PLATFORM_DIR backend...): removes the backends from a
# list of absolute source paths.
function(toyswap_drop_backends list_var platform_dir)
  set(sources ${${list_var}})
  foreach(file ${ARGN})
    list(REMOVE_ITEM sources ${platform_dir}/${file})
  endforeach()
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()
