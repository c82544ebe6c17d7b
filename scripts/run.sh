#!/usr/bin/env bash
# Installs what is missing, builds Varnel and starts it (scripts/run-built.sh),
# passing the arguments through (for example "-p" for a portable run whose
# work folder is the program's folder); without arguments it opens the sample
# project. Without a desktop (no DISPLAY nor WAYLAND_DISPLAY) the program runs
# on a virtual X display (xvfb-run).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The build's messages go to stderr; its last line names the build folder.
# Only the program and what it starts are built (its web and PDF modules come
# with it): the sample project's tool, the sample and the shipped project
# model; not the tests.
build="$(VARNEL_BUILD_TARGETS="varnel varnel-sample varnel_sample_project varnel_model" \
         "$root/scripts/build.sh" | tee /dev/stderr | tail -n 1)"
exec "$root/scripts/run-built.sh" "$build" "$@"
