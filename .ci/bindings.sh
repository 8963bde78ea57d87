#!/bin/bash
# bindings.sh - what the Python, Fortran and install tests need: Debian's
# python3 with NumPy, SciPy and pytest, gfortran and pkg-config. Installs
# only what is missing; exits non-zero when an installation fails.
set -euo pipefail

need=()
/usr/bin/python3 -c 'import numpy' 2>/dev/null || need+=(python3-numpy)
/usr/bin/python3 -c 'import scipy' 2>/dev/null || need+=(python3-scipy)
/usr/bin/python3 -c 'import pytest' 2>/dev/null || need+=(python3-pytest)
command -v gfortran >/dev/null || need+=(gfortran)
command -v pkg-config >/dev/null || need+=(pkg-config)
command -v readelf >/dev/null || need+=(binutils)

if [ ${#need[@]} -gt 0 ]; then
    echo "bindings.sh: installing ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${need[@]}" ||
        { apt-get update && apt-get install -y --no-install-recommends "${need[@]}"; }
fi
/usr/bin/python3 -c 'import numpy, scipy, pytest'
gfortran --version | head -1
pkg-config --version
