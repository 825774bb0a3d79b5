# Our own code builds with every warning as an error; third-party headers come in as
# system includes through their imported targets and are not held to that.
function(toyswap_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
