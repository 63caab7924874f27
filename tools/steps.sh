# shellcheck shell=bash
# Sourced by run.sh, test.sh and tools/setup.sh, which set pipefail. Each step shows one short
# line while its full output goes to a log file; a step that fails shows the end of its log and
# where the log is, and stops the script.

# step TITLE LOG COMMAND...: runs COMMAND with no input. A log starts afresh at its first step of
# a run. Lines that match $show (set it for the call: show=REGEX step ...) are shown as they come.
step() {
    local title=$1 log=$2 start=$SECONDS
    shift 2
    mkdir -p "$(dirname "$log")"
    [[ ${step_logs:-} == *" $log "* ]] || { : >"$log" && step_logs+=" $log "; }
    printf '%s ...' "$title"
    [ -t 1 ] || echo
    if "$@" </dev/null 2>&1 | tee -a "$log" | step_progress "$title" "${show:-}"; then
        step_say "$title: done in $((SECONDS - start)) s"
    else
        step_say "$title: FAILED; the end of its log:"
        tail -n 40 "$log" | sed 's/^/    /'
        echo "The whole log: $(realpath "$log")"
        exit 1
    fi
}

# Writes a line; on a terminal it takes the place of the progress shown there.
step_say() { [ -t 1 ] && printf '\r\033[K'; printf '%s\n' "$1"; }

# Turns ninja's "[n/m]" and ctest's "n/m Test" lines into progress: an updating line on a
# terminal, the quarters otherwise.
step_progress() {
    local title=$1 show=$2 line phase="" now last=0
    while IFS= read -r line; do
        if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then now=building
        elif [[ $line =~ ^\ *([0-9]+)/([0-9]+)\ Test ]]; then now=testing
        else
            [ -z "$show" ] || [[ ! $line =~ $show ]] || step_say "$line"
            continue
        fi
        [ "$now" = "$phase" ] || phase=$now last=0
        if [ -t 1 ]; then
            printf '\r\033[K%s: %s %s/%s' "$title" "$phase" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        elif ((BASH_REMATCH[1] * 4 / BASH_REMATCH[2] > last)); then
            last=$((BASH_REMATCH[1] * 4 / BASH_REMATCH[2]))
            echo "$title: $phase $((last * 25)) %"
        fi
    done
}
