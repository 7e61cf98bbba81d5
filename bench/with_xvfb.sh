#!/bin/sh
# with_xvfb.sh COMMAND [ARG ...]: runs a benchmark that needs a display under an Xvfb of its
# own, which goes when the command ends; the command's exit status is the script's.
set -u
. "$(dirname "$0")/../tests/e2e/lib.sh"
start_xvfb 241 250
"$@"
