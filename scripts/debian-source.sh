#!/usr/bin/env bash
# debian-source.sh DIR PACKAGE...: unpacks Debian's source of each installed binary PACKAGE,
# at exactly the installed version, into DIR/SOURCE-PACKAGE, and prints nothing else but the
# folders made. The sanitizer build compiles these sources itself, so that the fuzzers see
# inside them.
#
# apt runs on a private state under DIR (its own source list, package lists and cache): the
# machine's configuration and locks are never touched, and no root is needed. The source
# entries are the machine's own archives with the type deb-src, so the sources match the
# installed binaries. An unpacked package is kept: a second run downloads nothing.
set -euo pipefail
dir="$1"
shift
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
apt_dir="$dir/apt"

apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)"
    -qq
)

sources_written=0
write_sources() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    : >"$apt_dir/sources.list"
    # One-line entries: "deb [options] URI suite components" becomes "deb-src ...".
    if [ -f /etc/apt/sources.list ]; then
        sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list \
            >>"$apt_dir/sources.list"
    fi
    rm -f "$apt_dir/sources.list.d/"*
    local f
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" \
            >"$apt_dir/sources.list.d/$(basename "$f")"
    done
    # deb822 entries: the stanzas of type deb, with their type changed.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
            >"$apt_dir/sources.list.d/$(basename "$f")"
    done
    apt-get "${apt_opts[@]}" update
    sources_written=1
}

for binary in "$@"; do
    read -r source version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$binary")
    target="$dir/$source"
    stamp="$target/.unpacked-$version"
    if [ -f "$stamp" ]; then
        echo "$target"
        continue
    fi
    [ "$sources_written" -eq 1 ] || write_sources
    work="$dir/.work-$source"
    rm -rf "$work" "$target"
    mkdir -p "$work"
    (cd "$work" && apt-get "${apt_opts[@]}" source "$source=$version" >/dev/null 2>&1) || {
        echo "debian-source.sh: apt-get source $source=$version failed" >&2
        exit 1
    }
    unpacked="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    [ -n "$unpacked" ] || {
        echo "debian-source.sh: nothing unpacked for $source" >&2
        exit 1
    }
    mv "$unpacked" "$target"
    rm -rf "$work"
    touch "$stamp"
    echo "$target"
done
