# Our own code builds with every warning on, and as an error where TOYSWAP_WERROR is set
# (the presets, CI); third-party headers come in as system includes through their imported
# targets and are not held to that.
function(toyswap_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TOYSWAP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
