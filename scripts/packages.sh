# Debian's packages as the build scripts ask about them; sourced (". scripts/packages.sh")
# by setup.sh, web.sh and windows.sh from the top of the checkout.

# Those of the packages named that are not installed, each after a blank.
missing_packages() {
  for p in "$@"; do
    case "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" in
      *"install ok installed"*) ;;
      *) printf ' %s' "$p" ;;
    esac
  done
}

# apt-get source needs a deb-src entry for the suite the machine runs.
has_deb_src() {
  grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# KEY with "+PACKAGE-VERSION" added for each source package named after it,
# the versions that name the cache of the libraries built from them; fails,
# saying so, for a package Debian does not have.
sources_key() {
  key=$1
  shift
  for p in "$@"; do
    v=$(apt-get source --print-uris -qq "$p" | sed -n "s/.* ${p}_\([^ ]*\)\.dsc .*/\1/p" | head -n 1)
    [ -n "$v" ] || { echo "$(basename "$0"): no Debian source package '$p' found" >&2; return 1; }
    key="$key+$p-$v"
  done
  echo "$key"
}
