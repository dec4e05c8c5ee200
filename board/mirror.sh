# Sourced by the board scripts: the Debian archives this machine's apt already
# uses, so the chroots and roots fetch from where the host does. BOARD_MIRROR
# and BOARD_SECURITY_MIRROR (base URLs) override them.

# One "URI SUITE" line per binary source of the host's apt: the one-line form
# (sources.list, sources.list.d/*.list) and the deb822 form (*.sources).
apt_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" && NF >= 3 { print $2, $3 }'
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            function flush(   i, j, n, m, t, u, s) {
                n = split(f["types"], t)
                for (i = 1; i <= n && t[i] != "deb"; i++) ;
                if (i <= n && tolower(f["enabled"]) !~ /no/) {
                    n = split(f["uris"], u); m = split(f["suites"], s)
                    for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
                }
                split("", f)
            }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[ \t]/ { f[key] = f[key] " " $0; next }
            { key = tolower(substr($0, 1, index($0, ":") - 1)); f[key] = substr($0, index($0, ":") + 1) }
            END { flush() }' "$f"
    done
}

# host_archive SUFFIX OVERRIDE_NAME: the base URL of the host's source for its
# own release's suite with that suffix ("" for the main archive, -security).
host_archive() {
    local suffix=$1 name=$2 release uri
    if [ -n "${!name:-}" ]; then echo "${!name%/}"; return; fi
    release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
    uri=$(apt_sources | awk -v want="$release$suffix" '$2 == want { print $1; exit }')
    if [ -z "$release" ] || [ -z "$uri" ]; then
        echo "No Debian ${release:-release}$suffix source in this machine's apt sources" \
             "(/etc/apt/sources.list, /etc/apt/sources.list.d/): set $name to the archive's base URL." >&2
        return 1
    fi
    echo "${uri%/}"
}

# board_archive SUITE: where to fetch a board suite from: the security archive
# for a -security suite, else the main one.
board_archive() {
    case $1 in
        *-security) host_archive -security BOARD_SECURITY_MIRROR ;;
        *) host_archive "" BOARD_MIRROR ;;
    esac
}
