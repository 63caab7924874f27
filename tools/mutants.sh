#!/usr/bin/env bash
# Plants hand-picked faults in the game, one at a time, and checks that the unit tests catch each:
#   tools/mutants.sh [WORD]    (only the mutants whose file or line contains WORD)
# The tree is copied once to a scratch folder and built there once; each mutant changes one line,
# the unit tests are rebuilt and run, and the line is put back. It prints "killed" or "survived"
# per mutant and exits non-zero if any survived, if a mutant no longer matches its file, if one
# does not build, or if the unchanged tree fails its tests.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
only=${1:-}

# FILE  [ANCHOR ... ]ORIGINAL ==> REPLACEMENT
# ORIGINAL is a whole line without its indent and must occur exactly once in FILE; with an
# ANCHOR (a line that occurs exactly once), it is the first such line after the anchor. An empty
# REPLACEMENT deletes the line. The indent is kept.
mutants=$(
    cat <<'EOF'
toolkit/Timer.cpp  if (Deadline <= now) ==> if (false)
toolkit/Timer.cpp  if (Deadline <= now) ==> if (Deadline < now)
toolkit/Timer.cpp  if (enabled == IsEnabled) ==> if (false)
toolkit/Timer.cpp  Deadline = Clock.NowMs() + Period; ==> Deadline = Deadline + Period;
toolkit/Timer.cpp  TTimer::~TTimer() { ... Clock.Cancel(*this); ==>
toolkit/Clock.cpp  wake.WaitMs = static_cast<int>(std::min<uint64_t>(wait, static_cast<uint64_t>(MaxWaitMs))); ==> wake.WaitMs = static_cast<int>(wait);
toolkit/Clock.cpp  if (NowMs() < wake.Deadline) { ==> if (false) {
toolkit/Clock.cpp  Wakes.erase(&timer); ==> if (const auto it = Wakes.find(&timer); it != Wakes.end()) it->second.Qt.stop();
game/Move.cpp  CellOf(feld, s.Body[s.Length]) = CellFree; ==>
game/Move.cpp  void Shrink(TWurm& s, TFeld& feld, TMoveHost& host) { ... host.PaintTile(EmptyTile, s.Body[s.Length]); ==>
game/Move.cpp  if (s.ShrinkPending <= 0 || s.Length <= MinShrinkLength) ==> if (s.ShrinkPending <= 0 || s.Length < MinShrinkLength)
game/Move.cpp  if (s.GrowPending == 0 || s.Length >= MaxLength) { ==> if (s.GrowPending == 0 || s.Length > MaxLength) {
game/Move.cpp  if (interval > AppleSpeedUpFloor) ==> if (interval >= AppleSpeedUpFloor)
game/Move.cpp  s.Body[1].Y += s.DirY; ==> s.Body[1].Y -= s.DirY;
game/Move.cpp  if (s.GrowPending > d.BierVerkuerzung) ==> if (s.GrowPending >= d.BierVerkuerzung)
game/Move.cpp  host.SetTickInterval(ShiftInterval(host.TickInterval(), d.AyzblokkVerlangsamung)); ==> host.SetTickInterval(ShiftInterval(host.TickInterval(), -d.AyzblokkVerlangsamung));
game/Steering.cpp  s.DirX = 0, s.DirY = -1; ==> s.DirX = 0, s.DirY = 1;
game/Steering.cpp  if (s.Turned) ==> if (false)
game/Reset.cpp  const bool frame = x == 0 || y == 0 || x == LastColumn || y == LastRow; ==> const bool frame = x == 0 || y == 0 || x == LastColumn;
game/Spawn.cpp  return random.Below(static_cast<uint32_t>(frequency)) == 0; ==> return random.Below(static_cast<uint32_t>(frequency)) != 0;
game/Spawn.cpp  for (int32_t y = 1; y <= PlayRows; ++y) ==> for (int32_t y = 1; y < PlayRows; ++y)
toolkit/IniText.cpp  if (magnitude > limit) ==> if (magnitude >= limit)
toolkit/IniText.cpp  const int64_t limit = negative ? MaxDecimalMagnitude : MaxDecimalMagnitude - 1; ==> const int64_t limit = MaxDecimalMagnitude;
toolkit/IniText.cpp  inFirst = inSection && !place.insertAt; ==> inFirst = inSection;
toolkit/IniText.cpp  return head.ends_with('\r') ? "\n" : lineEnd; ==> return lineEnd;
rounds/Rounds.cpp  tick.SetInterval(StartInterval()); ==>
rounds/Rounds.cpp  Timer3.SetEnabled(true); ==>
rounds/Rounds.cpp  result = QStringLiteral("spieler 1 gewinnt"); ==> result = QStringLiteral("spieler 2 gewinnt");
rounds/Rounds.cpp  void TForm1::SnakeEscapeExecute() { ... Timer1.SetEnabled(false); ==>
settings/Settings.cpp  TLabel* mark = level <= 0 ? Label7 : level == 1 ? Label8 : Label9; ==> TLabel* mark = level < 0 ? Label7 : level == 1 ? Label8 : Label9;
settings/Settings.cpp  Difficulty.BierHaeufigkeit = read("BierHaeufigkeit"); ==> Difficulty.BierHaeufigkeit = read("BierVerkuerzung");
ui/Keys.cpp  SaveSchwierigkeitsgrad(); ==>
ui/Menu.cpp  MoveSelection(Label4, Label3); ==> MoveSelection(Label4, Label6);
ui/Keys.cpp  Steer(Wurm2, TTurn::Up); ==> Steer(Wurm2, TTurn::Down);
ui/Unit1.cpp  MoveStep(Wurm2, Feld, Difficulty, host); ==> MoveStep(Wurm, Feld, Difficulty, host);
ui/Unit1.cpp  void SetTickInterval(uint32_t ms) override { Form.Timer1.SetInterval(ms); } ==> void SetTickInterval(uint32_t ms) override { Form.Timer2.SetInterval(ms); }
EOF
)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/snake-mutants.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
src=$scratch/src
build=$src/build-mutants

# apply FILE ANCHOR ORIGINAL REPLACEMENT: rewrites FILE with the line replaced, or fails when the
# anchor or the line is not found exactly as described.
apply() {
    M_ANCHOR=$2 M_FROM=$3 M_TO=$4 awk '
        function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
        {
            line = trim($0)
            if (ENVIRON["M_ANCHOR"] != "" && line == ENVIRON["M_ANCHOR"]) { anchors++; armed = 1 }
            if (line == ENVIRON["M_FROM"] && (ENVIRON["M_ANCHOR"] == "" || armed == 1)) {
                found++
                armed = 2
                match($0, /^[ \t]*/)
                print substr($0, 1, RLENGTH) ENVIRON["M_TO"]
                next
            }
            print
        }
        END {
            if (ENVIRON["M_ANCHOR"] != "") exit anchors == 1 && found == 1 ? 0 : 1
            exit found == 1 ? 0 : 1
        }' "$1" >"$scratch/mutated" && cat "$scratch/mutated" >"$1"
}

# Splits one list line into FILE, ANCHOR, FROM and TO.
parse() {
    local rest
    FILE=${1%%  *}
    rest=${1#*  }
    FROM=${rest%% ==>*}
    TO=${rest#*==>}
    TO=${TO# }
    ANCHOR=
    if [[ $FROM == *' ... '* ]]; then
        ANCHOR=${FROM%% ... *}
        FROM=${FROM#* ... }
    fi
}

describe() {
    printf '%s: %s%s -> %s' "$FILE" "${ANCHOR:+$ANCHOR ... }" "$FROM" "${TO:-(line deleted)}"
}

build_target() {
    cmake --build "$build" --target "$1" -j2 >>"$scratch/build.log" 2>&1
}

# Runs one test program with a bound on its time: a hang counts as a failure.
run_tests() {
    local program=$build/tests/$1
    shift
    QT_QPA_PLATFORM=offscreen timeout 180 "$program" --gtest_brief=1 "$@" >"$scratch/test.log" 2>&1
}

# True when the unit tests pass; core_tests first, as it is quick and catches most game faults.
tests_pass() {
    build_target core_tests && run_tests core_tests && build_target qt_tests &&
        run_tests qt_tests
}

# What the tests make of the mutant in the tree: killed, survived or broken (does not build).
# The window tests are built only for a mutant that the quick ones let pass.
judge() {
    local program
    for program in core_tests qt_tests; do
        build_target "$program" || { echo broken && return; }
        run_tests "$program" --gtest_fail_fast || { echo killed && return; }
    done
    echo survived
}

selected=()
while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    [ -z "$only" ] || [[ $entry == *"$only"* ]] || continue
    selected+=("$entry")
done <<<"$mutants"

mkdir "$src"
tar -C "$here" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$src" -xf -

# A list gone stale is an error before anything is built.
stale=0
for entry in "${selected[@]}"; do
    parse "$entry"
    cp "$src/$FILE" "$scratch/original"
    if ! apply "$src/$FILE" "$ANCHOR" "$FROM" "$TO"; then
        echo "stale    $(describe)"
        stale=$((stale + 1))
    fi
    cp "$scratch/original" "$src/$FILE"
done
if [ "$stale" -gt 0 ]; then
    echo "mutants: $stale of ${#selected[@]} no longer match their files"
    exit 2
fi

start=$SECONDS
echo "building the unit tests in $scratch ..."
(cd "$src" && cmake --preset mutants) >"$scratch/build.log" 2>&1
if ! tests_pass; then
    echo "the unchanged tree does not pass its unit tests:"
    tail -n 30 "$scratch/build.log" "$scratch/test.log"
    exit 1
fi
echo "built and tested unchanged in $((SECONDS - start)) s"

killed=0 survived=0 broken=0
for entry in "${selected[@]}"; do
    parse "$entry"
    cp -p "$src/$FILE" "$scratch/original"
    apply "$src/$FILE" "$ANCHOR" "$FROM" "$TO"
    : >"$scratch/build.log"
    case $(judge) in
    broken)
        echo "broken   $(describe)"
        broken=$((broken + 1))
        ;;
    survived)
        echo "survived $(describe)"
        survived=$((survived + 1))
        ;;
    *)
        echo "killed   $(describe)"
        killed=$((killed + 1))
        ;;
    esac
    # Put back with a new time stamp, so that the next build compiles the file again.
    cat "$scratch/original" >"$src/$FILE"
done
echo "mutants: $killed killed, $survived survived, $broken did not build, of ${#selected[@]}" \
    "in $((SECONDS - start)) s"
[ "$survived" -eq 0 ] && [ "$broken" -eq 0 ]
