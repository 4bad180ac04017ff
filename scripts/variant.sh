# Sourced by the build and test scripts: turns VARIANT into a build directory and CMake settings.
#   gcc    the default build (GCC), in build/
#   asan   GCC with address and undefined-behaviour sanitizers, in build-asan/
#   tsan   GCC with the thread sanitizer, in build-tsan/
#   clang  clang++ with the same warnings as errors, in build-clang/
# SANITIZE=1 is the older spelling of VARIANT=asan. BUILD_DIR overrides the directory.
if [ -z "${VARIANT:-}" ] && [ "${SANITIZE:-0}" = "1" ]; then
  VARIANT=asan
fi
VARIANT=${VARIANT:-gcc}
case "$VARIANT" in
  gcc)   VARIANT_ARGS=(); VARIANT_DIR=build ;;
  asan)  VARIANT_ARGS=(-DDIGGER_SANITIZE=address -DDIGGER_BENCH=OFF); VARIANT_DIR=build-asan ;;
  tsan)  VARIANT_ARGS=(-DDIGGER_SANITIZE=thread -DDIGGER_BENCH=OFF); VARIANT_DIR=build-tsan ;;
  clang) VARIANT_ARGS=(-DCMAKE_CXX_COMPILER=clang++); VARIANT_DIR=build-clang ;;
  *) echo "unknown VARIANT '$VARIANT' (gcc, asan, tsan or clang)" >&2; exit 2 ;;
esac
BUILD_DIR=${BUILD_DIR:-$VARIANT_DIR}
if command -v ccache >/dev/null 2>&1; then
  VARIANT_ARGS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
