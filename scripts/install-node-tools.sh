#!/usr/bin/env bash
# install-node-tools.sh DIR: installs the npm tools the tests need into DIR (a folder of the build
# tree, never globally), unless they are there already. Only tools that Debian does not package.
set -euo pipefail
dir="$1"
# name@version, one per tool.
tools=(gltf-validator@2.0.0-dev.3.10)
missing=()
for tool in "${tools[@]}"; do
    name="${tool%@*}"
    version="${tool##*@}"
    installed="$dir/node_modules/$name/package.json"
    if [ ! -f "$installed" ] || ! grep -q "\"version\": *\"$version\"" "$installed"; then
        missing+=("$tool")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
# Debian's nodejs comes without npm, which is a package of its own there; other builds of node
# bring npm along, and then Debian's would conflict with it. So only when the command is missing.
if ! command -v npm > /dev/null; then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
fi
echo "Installing npm tools into $dir: ${missing[*]}"
mkdir -p "$dir"
npm install --prefix "$dir" --no-save --no-audit --no-fund --loglevel=error "${missing[@]}"
