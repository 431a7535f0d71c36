#!/usr/bin/env bash
# output_surprises.sh RUNNER WORK_DIR: --output where `sh -c '... > FILE'` would surprise no one:
# closed standard descriptors, files and directories the user may not write, long names,
# sticky directories, dangling symbolic links. Cases that need another user run as `nobody`
# when the test runs as root, and are skipped otherwise.
set -u
runner=$(realpath "$1")
work=$2
rm -rf "$work" && mkdir -p "$work" && chmod 755 "$work" && cd "$work" || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

printf 'h,lat,lon\n-1,100,200\n0,45,0\n' > in.csv  # its first row warns
chmod 644 in.csv
printf 'kept\n' > original.txt
root=$([ "$(id -u)" -eq 0 ] && echo yes || echo no)
# No temporary file of the runner's may stay in DIR.
no_leftovers() { [ -z "$(find "$1" -maxdepth 1 -name '.*' ! -name . ! -name .. | head -1)" ]; }

# check LABEL STATUS TEXT: the run of LABEL ended with STATUS and its standard error (LABEL.err)
# holds TEXT.
check() {
  local label=$1 expected=$2 text=$3 code
  code=$(cat "$label.code")
  [ "$code" -eq "$expected" ] || fail "$label: exit status $code, expected $expected: $(cat "$label.err")"
  [ -z "$text" ] || grep -qF -- "$text" "$label.err" || fail "$label: standard error lacks '$text': $(cat "$label.err")"
}

# --- Closed standard descriptors: nothing of the run's goes into the output file -------------
for closed in 0 1 2; do
  d=closed-$closed; mkdir $d
  case $closed in
    0) "$runner" --output $d/out.csv in.csv <&- 2> $d.err ;;
    1) "$runner" --output $d/out.csv - < in.csv >&- 2> $d.err ;;
    2) "$runner" --output $d/out.csv - < in.csv 2>&- ;;
  esac
  echo $? > $d.code; touch $d.err
  check $d 0 ""
  head -1 $d/out.csv | grep -qx 'step,element,h,lat,lon,gravity' ||
    fail "$d: out.csv does not start with the header: $(head -c 200 $d/out.csv)"
  [ "$(wc -l < $d/out.csv)" -eq 3 ] || fail "$d: out.csv has $(wc -l < $d/out.csv) lines, not 3"
done

# --- Long names: the temporary name does not grow with the output's ---------------------------
for length in 248 255; do
  d=long-$length; mkdir $d
  name=$(printf 'n%.0s' $(seq $length))
  "$runner" --output "$d/$name" in.csv 2> $d.err; echo $? > $d.code
  check $d 0 ""
  [ "$(wc -l < "$d/$name")" -eq 3 ] || fail "$d: the output is not there"
  no_leftovers $d || fail "$d: temporary file left"
done

# --- A dangling symbolic link: the file it names is made, the link stays ----------------------
d=dangling; mkdir -p $d/target
ln -s target/made.csv $d/link.csv
"$runner" --output $d/link.csv in.csv 2> $d.err; echo $? > $d.code
check $d 0 ""
[ -L $d/link.csv ] || fail "$d: the link was replaced"
[ "$(wc -l < $d/target/made.csv 2>/dev/null)" = 3 ] || fail "$d: target/made.csv was not written"
no_leftovers $d && no_leftovers $d/target || fail "$d: temporary file left"

# --- Files and directories of other users --------------------------------------------------
if [ "$root" = yes ]; then
  # nobody must reach the runner, its libraries and the cases, and the build tree may lie below
  # a folder only root can enter (a clone in a `mktemp -d` folder): a copy of the three files
  # and the cases go to a folder of their own that anyone may enter.
  others=$(mktemp -d /tmp/ellipsofield-other-users.XXXXXX) || exit 2
  trap 'rm -rf "$others"' EXIT
  chmod 755 "$others"
  runner_dir=$(dirname "$runner")
  cp "$runner" "$runner_dir/ellipsofield.so" "$runner_dir/libstandin_host.so" "$others/" || exit 2
  cp original.txt "$others/"
  cd "$others" || exit 2
  # label | exit status | text | setup (in directory $d, as root; the runner runs as nobody)
  cases=(
    'read-only-file|2|is write-protected (mode 0444)|chown nobody $d; cp original.txt $d/out.csv; chown nobody $d/out.csv; chmod 444 $d/out.csv'
    'directory-not-writable|2|the directory $d is not writable|cp original.txt $d/out.csv; chown nobody $d/out.csv; chmod 555 $d'
    'owner-cannot-be-kept|2|belongs to user root, group root|chown nobody $d; cp original.txt $d/out.csv; chmod 666 $d/out.csv'
    'sticky-directory|2|belongs to user root in a directory with the sticky bit|chmod 1777 $d; cp original.txt $d/out.csv; chmod 666 $d/out.csv'
  )
  for entry in "${cases[@]}"; do
    IFS='|' read -r label expected text setup <<< "$entry"
    d=$label; mkdir $d
    eval "$setup"
    text=$(eval "echo \"$text\"")
    # An endless input: a run that finds out only at the end would never end.
    { echo h,lat,lon; yes 0,45,0; } | LD_LIBRARY_PATH="$others" timeout 10 setpriv \
      --reuid=nobody --regid=nogroup --clear-groups -- "$others/ellipsofield-sim" \
      --output $d/out.csv - 2> $label.err
    echo "${PIPESTATUS[1]}" > $label.code
    check "$label" "$expected" "$text"
    cmp -s original.txt $d/out.csv || fail "$label: out.csv changed"
    no_leftovers $d || fail "$label: temporary file left"
  done
else
  echo "SKIP: the cases of other users' files need root"
fi

exit $status
