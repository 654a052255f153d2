#!/usr/bin/env bash
# install BUILD VERSION: installs into a scratch prefix, checks the files a
#   desktop needs, starts the installed program and switches autostart on and off.
# package BUILD VERSION: makes the Debian package and checks what it holds and
#   what it asks for.
set -euo pipefail
mode=$1 build=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

validate_desktop() {
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$1" || fail "$1 is not a valid desktop entry"
    fi
}

case $mode in
install)
    prefix=$scratch/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
    for f in bin/dravona share/applications/dravona.desktop \
             share/icons/hicolor/32x32/apps/dravona.png share/doc/dravona/README.md; do
        [ -s "$prefix/$f" ] || fail "$f was not installed"
    done
    validate_desktop "$prefix/share/applications/dravona.desktop"
    grep -qx 'Exec=dravona' "$prefix/share/applications/dravona.desktop" || fail "menu entry does not start dravona"
    grep -qx 'Icon=dravona' "$prefix/share/applications/dravona.desktop" || fail "menu entry has no icon"

    out=$("$prefix/bin/dravona" --version)
    [[ $out == "dravona $version (released "*")" ]] || fail "--version printed '$out'"

    export DRAVONA_REGISTRY=$scratch/registry XDG_DATA_HOME=$scratch/data \
        XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=offscreen DRAVONA_UI=stderr
    "$prefix/bin/dravona" --register >/dev/null
    grep -q "$version" "$DRAVONA_REGISTRY" || fail "the registry does not hold version $version"
    status=0
    timeout 60 "$prefix/bin/dravona" --quit-after 1 2>"$scratch/stderr" || status=$?
    [ $status -eq 0 ] || { cat "$scratch/stderr" >&2; fail "the installed program ended with status $status"; }
    [ -s "$scratch/data/dravona/Data/Dravona.conf" ] || fail "the installed program wrote no configuration"

    "$prefix/bin/dravona" autostart on >/dev/null
    entry=$XDG_CONFIG_HOME/autostart/dravona.desktop
    [ -s "$entry" ] || fail "autostart on wrote no entry"
    validate_desktop "$entry"
    grep -qx "Exec=\"$prefix/bin/dravona\" --fullscreen --main-screens" "$entry" || fail "autostart entry: $(grep Exec "$entry")"
    [[ $("$prefix/bin/dravona" autostart status) == on* ]] || fail "autostart status is not on"
    "$prefix/bin/dravona" autostart off >/dev/null
    [ ! -e "$entry" ] || fail "autostart off left the entry"
    [[ $("$prefix/bin/dravona" autostart status) == off* ]] || fail "autostart status is not off"
    ;;
package)
    (cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
    deb=$(ls "$scratch"/dravona_"$version"_*.deb) || fail "no package dravona_${version}_*.deb"
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for f in ./usr/bin/dravona ./usr/share/applications/dravona.desktop \
             ./usr/share/icons/hicolor/32x32/apps/dravona.png ./usr/share/doc/dravona/README.md; do
        grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
    done
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
    depends=$(dpkg-deb -f "$deb" Depends)
    for d in libqt6widgets6 qt6-qpa-plugins fonts-liberation; do
        grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
    done
    recommends=$(dpkg-deb -f "$deb" Recommends)
    for r in cage qt6-wayland; do
        grep -q "$r" <<<"$recommends" || fail "the package does not recommend $r: $recommends"
    done
    # Dependencies are declared, never bundled.
    if grep -E '\.so(\.|$)' <<<"$contents"; then fail "the package bundles libraries"; fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "ok: $mode"
