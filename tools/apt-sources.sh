#!/usr/bin/env bash
# Enables source packages from the machine's own apt sources: every binary
# entry ("deb") whose address and suite no source entry ("deb-src") covers yet
# is copied once as a source entry, deb822 stanzas into zendral-src.sources and
# one-line entries into zendral-src.list. Nothing here names an address: the
# entries come from whatever mirror the machine already uses.
#
#   tools/apt-sources.sh [APT_DIR [SUITE]]
#
# APT_DIR defaults to /etc/apt, SUITE (the suite the source packages must come
# from) to the release's code name. Exit status: 0 when nothing changed, 2 when
# entries were written or rewritten (apt-get update is due), 1 on an error,
# such as no apt source listing SUITE at all.
set -euo pipefail

apt_dir=${1:-/etc/apt}
suite=${2:-}
if [ -z "$suite" ] && [ -r /etc/os-release ]; then
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
fi
[ -n "$suite" ] || { echo "setup: cannot tell the release's suite (no VERSION_CODENAME in /etc/os-release)" >&2; exit 1; }

list_d="$apt_dir/sources.list.d"
own_sources="$list_d/zendral-src.sources"
own_list="$list_d/zendral-src.list"

# Our own files are left out of the reading: they are the result, rebuilt from
# the others, so a second run writes the same bytes again.
inputs=()
[ -f "$apt_dir/sources.list" ] && inputs+=("$apt_dir/sources.list")
for f in "$list_d"/*.list "$list_d"/*.sources; do
  [ -f "$f" ] || continue
  [ "$f" = "$own_sources" ] || [ "$f" = "$own_list" ] || inputs+=("$f")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the derived deb822 stanzas to $work/sources, the derived one-line
# entries to $work/list, and on stdout "suite" when some entry (binary or
# source) lists SUITE.
derive() {
  awk -v out822="$work/sources" -v outline="$work/list" -v want="$suite" '
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
    function norm(u) { sub(/\/+$/, "", u); return u }
    function has(list, word,   n, i, w) {
      n = split(list, w, /[ \t]+/)
      for (i = 1; i <= n; i++) if (w[i] == word) return 1
      return 0
    }
    function note_suites(suites,   n, i, s) {
      n = split(suites, s, /[ \t]+/)
      for (i = 1; i <= n; i++) if (s[i] == want) seen_want = 1
    }
    # One deb822 stanza ends: remember it when it is enabled.
    function end_stanza() {
      if (st_any && tolower(st_enabled) != "no" && st_uris != "" && st_suites != "") {
        n822++
        s_types[n822] = st_types; s_uris[n822] = st_uris; s_suites[n822] = st_suites
        s_rest[n822] = st_lines
        if (has(st_types, "deb-src")) cover(st_uris, st_suites)
        if (has(st_types, "deb") || has(st_types, "deb-src")) note_suites(st_suites)
      }
      st_any = 0; st_lines = ""; st_types = ""; st_uris = ""; st_suites = ""; st_enabled = ""; st_key = ""
    }
    function cover(uris, suites,   nu, ns, i, j, u, s) {
      nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
      for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) covered[norm(u[i]) SUBSEP s[j]] = 1
    }
    function field(key, value) {
      key = tolower(key)
      if (key == "types") st_types = trim(st_types " " value)
      else if (key == "uris") st_uris = trim(st_uris " " value)
      else if (key == "suites") st_suites = trim(st_suites " " value)
      else if (key == "enabled") st_enabled = trim(value)
    }
    FNR == 1 { if (deb822) end_stanza(); deb822 = (FILENAME ~ /\.sources$/) }
    deb822 && /^[ \t]*#/ { next }
    deb822 && /^[ \t]*$/ { end_stanza(); next }
    deb822 && /^[ \t]/ {
      # A continuation line belongs to the field above it.
      if (st_key != "") {
        field(st_key, $0)
        if (!(tolower(st_key) in managed)) st_lines = st_lines "\n" $0
      }
      next
    }
    deb822 {
      i = index($0, ":")
      if (i == 0) next
      st_key = substr($0, 1, i - 1); st_any = 1
      field(st_key, substr($0, i + 1))
      if (!(tolower(st_key) in managed)) st_lines = st_lines (st_lines == "" ? "" : "\n") $0
      next
    }
    # One-line form: TYPE [OPTIONS] URI SUITE [COMPONENT...]
    /^[ \t]*(deb|deb-src)[ \t]/ {
      line = trim($0)
      type = line; sub(/[ \t].*/, "", type)
      rest = trim(substr(line, length(type) + 1))
      opts = ""
      if (substr(rest, 1, 1) == "[") {
        j = index(rest, "]")
        if (j == 0) next
        opts = substr(rest, 1, j); rest = trim(substr(rest, j + 1))
      }
      n = split(rest, w, /[ \t]+/)
      if (n < 2) next
      nline++
      l_type[nline] = type; l_opts[nline] = opts; l_rest[nline] = rest
      l_uri[nline] = w[1]; l_suite[nline] = w[2]
      if (type == "deb-src") covered[norm(w[1]) SUBSEP w[2]] = 1
      if (w[2] == want) seen_want = 1
      next
    }
    BEGIN { managed["types"] = 1; managed["uris"] = 1; managed["suites"] = 1 }
    END {
      if (deb822) end_stanza()
      printf "" > out822; printf "" > outline
      for (k = 1; k <= n822; k++) emit_stanza(k)
      for (k = 1; k <= nline; k++) {
        if (l_type[k] != "deb" || (norm(l_uri[k]) SUBSEP l_suite[k]) in covered) continue
        text = "deb-src " (l_opts[k] == "" ? "" : l_opts[k] " ") l_rest[k]
        if (text in written) continue
        written[text] = 1
        covered[norm(l_uri[k]) SUBSEP l_suite[k]] = 1
        print text > outline
      }
      if (seen_want) print "suite"
    }
    # The stanza again as a source entry, for the pairs of address and suite
    # that have none yet; addresses missing the same suites share a stanza.
    function emit_stanza(k,   nu, ns, i, j, u, s, miss, groups, order, ng, g, text, rest) {
      if (!has(s_types[k], "deb")) return
      nu = split(s_uris[k], u, /[ \t]+/); ns = split(s_suites[k], s, /[ \t]+/)
      ng = 0
      for (i = 1; i <= nu; i++) {
        miss = ""
        for (j = 1; j <= ns; j++)
          if (!((norm(u[i]) SUBSEP s[j]) in covered)) miss = miss (miss == "" ? "" : " ") s[j]
        if (miss == "") continue
        if (!(miss in groups)) { order[++ng] = miss; groups[miss] = u[i] }
        else groups[miss] = groups[miss] " " u[i]
      }
      rest = trim(s_rest[k])
      for (g = 1; g <= ng; g++) {
        text = "Types: deb-src\nURIs: " groups[order[g]] "\nSuites: " order[g] (rest == "" ? "" : "\n" rest)
        if (text in written) continue
        written[text] = 1
        cover(groups[order[g]], order[g])
        printf "%s%s\n", (wrote822++ ? "\n" : ""), text > out822
      }
    }
  ' "$@"
}

seen=$(derive "${inputs[@]+"${inputs[@]}"}" </dev/null)
if [ "$seen" != "suite" ]; then
  echo "setup: no apt source lists the suite '$suite' (in $apt_dir/sources.list or $list_d)." >&2
  echo "setup: JsonCpp is built from its source package of that suite: add the release's apt" >&2
  echo "setup: source (a deb or deb-src entry for '$suite' on your mirror) and run set-up again." >&2
  exit 1
fi

if [ -w "$list_d" ] || { [ ! -e "$list_d" ] && [ -w "$apt_dir" ]; }; then SUDO=(); else SUDO=(sudo); fi

# Writes one of our files when its entries changed; an empty result means the
# machine's own entries cover everything, and our copy would only repeat them.
changed=0
place() {
  local derived=$1 target=$2 header=$3
  if [ -s "$derived" ]; then
    { echo "$header"; cat "$derived"; } >"$derived.full"
    if ! cmp -s "$derived.full" "$target"; then
      echo "setup: enabling source packages in $target"
      "${SUDO[@]}" mkdir -p "$list_d"
      "${SUDO[@]}" cp "$derived.full" "$target"
      "${SUDO[@]}" chmod 644 "$target"
      changed=1
    fi
  elif [ -e "$target" ]; then
    echo "setup: $target repeats entries the machine has already: removing it"
    "${SUDO[@]}" rm -f "$target"
    changed=1
  fi
}
header="# Written by Zendral's tools/setup.sh: source entries for the machine's own apt sources."
place "$work/sources" "$own_sources" "$header"
place "$work/list" "$own_list" "$header"
[ $changed -eq 0 ] || exit 2
