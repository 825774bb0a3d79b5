# Writes the sizes of the game's two downloads into the page's loader (its progress bar
# weighs each by its bytes): cmake -DSITE=<site> -DLOADER=<web/shell/loader.js> -P ...
file(SIZE ${SITE}/toyswap.wasm TOYSWAP_WASM_BYTES)
file(SIZE ${SITE}/toyswap.data TOYSWAP_DATA_BYTES)
configure_file(${LOADER} ${SITE}/loader.js @ONLY)
