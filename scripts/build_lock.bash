# Sourced by scripts/run and scripts/test: one of them at a time installs and builds, so that a second started
# meanwhile neither meets apt's lock nor builds in the same folder at once.
#
#     take_build_lock BUILDS   waits, saying so, while another holds it; BUILDS is the folder of the builds
#     release_build_lock
take_build_lock() {
    mkdir -p "$1"
    exec {build_lock}>"$1/build.lock"
    if ! flock --nonblock "$build_lock"; then
        echo "Waiting for the other scripts/run or scripts/test to finish setting up and building."
        flock "$build_lock"
    fi
}

release_build_lock() {
    exec {build_lock}>&-
}
