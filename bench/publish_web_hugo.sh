#!/usr/bin/env bash
# The publish driver's topic loop (the writer of titles) and Hugo over the
# same small topics, side by side on one core: 1,000, 5,000 and 20,000 pages,
# each a title and one line of text. Hyperfine times whole processes, so the
# program start of each counts as well.
#
#   bash bench/publish_web_hugo.sh [build folder]   (default build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for n in 1000 5000 20000; do
  site="$work/hugo-$n"
  mkdir -p "$site/content" "$site/layouts/_default"
  cat >"$site/config.toml" <<'TOML'
baseURL = "http://localhost/"
disableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404"]
TOML
  printf '%s\n' '<!DOCTYPE html><html><head><meta charset="utf-8" /><title>{{ .Title }}</title></head>' \
    '<body><h1>{{ .Title }}</h1>{{ .Content }}</body></html>' >"$site/layouts/_default/single.html"
  printf '%s\n' '<!DOCTYPE html><html><head><meta charset="utf-8" /><title>{{ .Title }}</title></head><body></body></html>' \
    >"$site/layouts/_default/list.html"
  for ((i = 2; i <= n + 1; i++)); do
    printf -- '---\ntitle: "Rubrique numéro %d"\n---\nRubrique numéro %d\n' "$i" "$i" >"$site/content/p$i.md"
  done
  taskset -c 0 hyperfine --warmup 1 --runs 5 --export-markdown "$work/side-$n.md" \
    --prepare "rm -rf '$work/out-$n' '$work/hugo-out-$n'" \
    "'$build/bench/publish_web' --once $n '$work/out-$n'" \
    "hugo --quiet -s '$site' -d '$work/hugo-out-$n'"
  cat "$work/side-$n.md"
done
