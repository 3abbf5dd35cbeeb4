# Installs Debian packages that are missing, for the scripts that source it:
# `apt-get update` once, then `apt-get install -y`, as root or through sudo.

# Prints each of the named packages that is not installed.
missing_of() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            printf '%s\n' "$package"
    done
}

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

updated=no
install_packages() {
    [[ $# -gt 0 ]] || return 0
    if [[ $updated == no ]]; then
        as_root apt-get update
        updated=yes
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
}
