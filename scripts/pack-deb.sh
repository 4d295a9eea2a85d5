#!/usr/bin/env bash
# pack-deb.sh BUILD OUT: packs the programs of the built (optimised) tree BUILD as a Debian
# package, OUT/trefoilknots_VERSION_ARCH.deb, with Debian's own tools (dpkg-shlibdeps for the
# dependencies, dpkg-deb), and checks it with lintian, which must find no error. What it holds:
# knots and meshgen (stripped) with their manual pages, the grid image, the desktop entry, the
# icons, the AppStream description (the install's "programs" component), the copyright and a
# changelog; not the libraries and headers, which are for developers. Prints the package's path
# last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
[ -n "$version" ] || { echo "pack-deb.sh: $build is not a configured build" >&2; exit 1; }

stage="$out/deb-stage"
rm -rf "$stage"
DESTDIR="$stage/install" cmake --install "$build" --prefix /usr --component programs >"$stage.install.log" 2>&1 || {
    cat "$stage.install.log"
    exit 1
}
pkg="$stage/trefoilknots"
mkdir -p "$pkg/usr/bin" "$pkg/usr/share/doc/trefoilknots" "$pkg/DEBIAN"
for program in knots meshgen; do
    install -m 0755 "$stage/install/usr/bin/$program" "$pkg/usr/bin/$program"
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$pkg/usr/bin/$program"
done
for folder in applications icons man metainfo trefoilknots; do
    cp -R "$stage/install/usr/share/$folder" "$pkg/usr/share/"
done
# Debian keeps manual pages compressed.
find "$pkg/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +

# The copyright in Debian's machine-readable form, with the licence texts it names.
{
    cat <<'HEAD'
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: trefoilknots

Files: *
Copyright: 2026 The Trefoil Knots developers
License: Expat

Files: usr/bin/knots
Copyright: 2026 The Trefoil Knots developers
           2003-2021 Red Hat, Inc. (Liberation Mono, the font the program's text is rendered from)
License: Expat and OFL-1.1

License: Expat
HEAD
    sed -n '/^Permission/,$p' "$root/LICENSE" | sed 's/^$/./; s/^/ /'
    echo
    echo "License: OFL-1.1"
    sed 's/^[[:space:]]*$/./; s/^/ /' "$root/text/LiberationMono-LICENSE.txt"
} >"$pkg/usr/share/doc/trefoilknots/copyright"
cat >"$stage/changelog" <<EOF_CHANGELOG
trefoilknots ($version) unstable; urgency=medium

  * Packaged from the project's own build (scripts/build-deb.sh).

 -- The Trefoil Knots developers <trefoilknots@users.noreply.invalid>  Mon, 21 Dec 2026 12:00:00 +0000
EOF_CHANGELOG
gzip -9n <"$stage/changelog" >"$pkg/usr/share/doc/trefoilknots/changelog.gz"
find "$pkg" -type d -exec chmod 0755 {} +
find "$pkg/usr/share" -type f -exec chmod 0644 {} +

# The libraries the programs link, as the installed packages' own symbol files name them.
mkdir -p "$stage/shlibs/debian"
printf 'Source: trefoilknots\n\nPackage: trefoilknots\nArchitecture: any\n' >"$stage/shlibs/debian/control"
depends="$(cd "$stage/shlibs" && dpkg-shlibdeps -O -e"$pkg/usr/bin/knots" -e"$pkg/usr/bin/meshgen" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "pack-deb.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
cat >"$pkg/DEBIAN/control" <<EOF_CONTROL
Package: trefoilknots
Version: $version
Architecture: $arch
Maintainer: The Trefoil Knots developers <trefoilknots@users.noreply.invalid>
Installed-Size: $(du -sk --exclude=DEBIAN "$pkg" | cut -f1)
Depends: $depends
Section: graphics
Priority: optional
Description: trefoil knots and a torus drawn with OpenGL 3.3
 A demonstration of the OpenGL 3.3 core profile: three trefoil knots side by
 side, flat-shaded, smooth and textured, with a translucent torus over them,
 lit per fragment, and a live panel that changes every parameter, shows how the
 tubes are made, takes screenshots and exports the meshes.
 .
 meshgen writes the same meshes as OBJ, PLY, STL or glTF files from the
 command line.
EOF_CONTROL

(cd "$pkg" && find usr -type f -exec md5sum {} + | sort -k 2) >"$pkg/DEBIAN/md5sums"
chmod 0644 "$pkg/DEBIAN/md5sums"

deb="$out/trefoilknots_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$pkg" "$deb" >/dev/null
# Errors fail; warnings are shown.
lintian --fail-on error "$deb" >&2
echo "$deb"
