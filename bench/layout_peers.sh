#!/bin/sh
# The kernel's block and particle figures beside their peers, LULESH 2.0 and LAMMPS, measured in
# one run and printed as one table, a line per figure with ours, the peer's and the aim:
#
#   sh bench/layout_peers.sh [build directory, default build]
#
#   1. small-displacement hex cycle, 1 thread: ns per element-cycle of the elastic box of about
#      LAYOUT_HEX_COUNT (default 100000: 99,452) hexahedra against LULESH's grind time at the
#      nearest cube (-s 46), the least of LAYOUT_PEERS_REPEATS (default 3) alternating runs on
#      each side of the cycles block_layout.sh times; LULESH built -O3 and, where the processor
#      has x86-64-v3, also -O3 -march=x86-64-v3 (the ratio is to -O3). Not like for like: our
#      small-displacement cycle renews no geometry, LULESH renews it every cycle;
#   2. the like-for-like row: the same with large displacements (our cycle then renews the
#      geometry every cycle too), and the instructions per element-cycle (callgrind) against
#      LULESH's with both builds, LULESH at its defaults (-r 11 -c 1: eleven regions, the EOS
#      evaluated again in some of them);
#   3. main-memory bytes per element-cycle (cachegrind with the real last-level cache), small and
#      large, against LULESH's (-O3);
#   4. resident bytes per hexahedron and tetrahedron at LAYOUT_RESIDENT_COUNT (default 10^6) on
#      one thread, and what eight threads add per hexahedron, against LULESH's per zone at the
#      nearest cube;
#   5. the console's peak with LAYOUT_CONSOLE_COUNT (default 4x10^6) hexahedra against the kernel
#      alone (console_memory.sh; 0 skips it). It runs only when MemAvailable holds
#      LAYOUT_CONSOLE_NEED (default 5000) bytes per hexahedron and TMPDIR 2500 for the result pair;
#   6. the particle step on one thread, plain and rolling, against LAMMPS's gran/hooke/history and
#      granular, at 10,648 and 125,000 (particle_peer_ratio.sh, LAYOUT_PARTICLE_CYCLES cycles,
#      default 200; contacts per particle of both sides after the last cycle);
#   7. the same at 125,000 on eight threads against eight MPI ranks;
#   8. main-memory bytes per particle-cycle of the plain step against gran/hooke/history at
#      LAYOUT_PARTICLE_COUNT (default 125000; 10000 is the smaller case), cachegrind of 2 and 6
#      cycles on each side, with the real last-level cache and with a last level the size of one
#      core's second-level cache (a working set that the real last level holds whole moves no
#      main-memory bytes there: the second figure still compares the two);
#   9. row 2 against LULESH -r 1 -c 0 (one region, one EOS evaluation a zone): time and
#      instructions of the -O3 build.
#
# The block figures come from bench_block_memory and the functions of peer_measures.sh, as in
# block_layout.sh; valgrind runs, like the timings, on one thread. LAYOUT_PEERS_ROWS (default
# "1 2 3 4 5 6 7 8 9") picks rows. LULESH comes from LULESH_SRC, by default the peers/lulesh of a
# shared/ folder beside the checkout when there is one (lulesh_source in peer_measures.sh), else
# as block_layout.sh gets it; LAMMPS is Debian's lmp.
# Peer figures that cannot be had print "n/a". The aims are those of the layout work; a ratio is
# ours / the peer's. A whole run takes about 20 minutes (rows 1 to 4 about 8, the console 4, the
# particles 5); a small one of a few minutes, whose main-memory figures are 0 as its models fit in
# the last-level cache:
#
#   LAYOUT_HEX_COUNT=8000 LAYOUT_RESIDENT_COUNT=27000 LAYOUT_CONSOLE_COUNT=8000 \
#   LAYOUT_PARTICLE_CYCLES=20 LAYOUT_PARTICLE_COUNT=10000 sh bench/layout_peers.sh build
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" 2>/dev/null && pwd) || { echo "layout_peers: no build directory ${1:-build}" >&2; exit 2; }
rows=${LAYOUT_PEERS_ROWS:-"1 2 3 4 5 6 7 8 9"}
repeats=${LAYOUT_PEERS_REPEATS:-3}
hex_count=${LAYOUT_HEX_COUNT:-100000}
resident_count=${LAYOUT_RESIDENT_COUNT:-1000000}
console_count=${LAYOUT_CONSOLE_COUNT:-4000000}
console_need=${LAYOUT_CONSOLE_NEED:-5000}
particle_cycles=${LAYOUT_PARTICLE_CYCLES:-200}
particle_count=${LAYOUT_PARTICLE_COUNT:-125000}
case $particle_count in 10000 | 125000) ;; *)
    echo "layout_peers: LAYOUT_PARTICLE_COUNT is 10000 or 125000 (the cases of bench_particle_step)" >&2
    exit 2
    ;;
esac
for row in $rows; do
    case $row in [1-9]) ;; *)
        echo "layout_peers: LAYOUT_PEERS_ROWS holds row numbers 1 to 9, not \"$row\"" >&2
        exit 2
        ;;
    esac
done
bin="$build/bench/bench_block_memory"
bench="$build/bench/bench_particle_step"
for program in "$bin" "$bench" /usr/bin/time; do
    [ -x "$program" ] || { echo "layout_peers: $program is missing (build with benchmarks first)" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "layout_peers: no valgrind" >&2; exit 2; }
policies=passive
export OMP_WAIT_POLICY=passive
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/peer_measures.sh"
ll=$(cachegrind_ll)
l2_ll=$(cachegrind_l2)

wanted() {
    case " $rows " in *" $1 "*) return 0 ;; esac
    return 1
}

row() {  # number figure ours peer ratio aim
    printf '| %s | %s | %s | %s | %s | %s |\n' "$@"
}

least() {  # the least of numbers, ignoring empty and "-"; nothing when there are none
    printf '%s\n' "$@" | grep -E '^[0-9.e+-]+$' | grep -v '^-$' | sort -g | head -n 1
}

ratio() {  # ours peer [decimals, default 2]: "1.23x", or n/a
    awk -v o="${1:-0}" -v p="${2:-0}" -v d="${3:-2}" 'BEGIN {
        if (o ~ /^[0-9.e+-]+$/ && p ~ /^[0-9.e+-]+$/ && o > 0 && p > 0) printf "%.*fx", d, o / p; else print "n/a" }'
}

or_na() {  # a figure, n/a when there is none, and 0 for the -0 of a difference rounded
    case ${1:-} in "") echo n/a ;; -0) echo 0 ;; *) echo "$1" ;; esac
}

# The x86-64-v3 feature set (AVX2, BMI1/2, F16C, FMA, LZCNT, MOVBE, XSAVE) in every processor's flags.
has_v3() {
    for flag in avx avx2 bmi1 bmi2 f16c fma abm movbe xsave; do
        grep '^flags' /proc/cpuinfo | grep -qvw "$flag" && return 1
    done
    return 0
}

printf 'layout_peers: %s, %s cores, load %s, build %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(nproc)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)" "$build"
printf '| # | figure | ours | peer | ours / peer | aim |\n|---|---|---|---|---|---|\n'

# The peer builds (rows 1 to 4).
o3="" v3=""
if wanted 1 || wanted 2 || wanted 3 || wanted 4 || wanted 9; then
    if lulesh_build "$tmp/lulesh" >"$tmp/lulesh.why"; then o3="$tmp/lulesh/lulesh2.0"; else
        cat "$tmp/lulesh.why" >&2
    fi
    if [ -n "$o3" ] && has_v3 && lulesh_build "$tmp/lulesh-v3" -march=x86-64-v3 >/dev/null; then
        v3="$tmp/lulesh-v3/lulesh2.0"
    fi
fi
side=$(cube_side "$hex_count")
zones=$((side * side * side))

# Rows 1, 2 and 9: the least of alternating runs of each side.
if wanted 1 || wanted 2 || wanted 9; then
    cyc=$(cycles_for "$hex_count")
    pcyc=$(cycles_for "$zones")
    small="" large="" peer_o3="" peer_v3="" peer_r1=""
    r=0
    while [ "$r" -lt "$repeats" ]; do
        small="$small $(ns_per_cycle 1 passive hex "$hex_count" elastic small "$cyc")"
        large="$large $(ns_per_cycle 1 passive hex "$hex_count" elastic large "$cyc")"
        [ -z "$o3" ] || peer_o3="$peer_o3 $(lulesh_grind_ns "$o3" 1 passive "$side" "$pcyc")"
        [ -z "$v3" ] || peer_v3="$peer_v3 $(lulesh_grind_ns "$v3" 1 passive "$side" "$pcyc")"
        if [ -n "$o3" ] && wanted 9; then
            peer_r1="$peer_r1 $(lulesh_options="-r 1 -c 0" lulesh_grind_ns "$o3" 1 passive "$side" "$pcyc")"
        fi
        r=$((r + 1))
    done
    small=$(least $small) large=$(least $large) peer_o3=$(least $peer_o3) peer_v3=$(least $peer_v3)
    peer_r1=$(least $peer_r1)
    peer_ns="LULESH -O3 $(or_na "$peer_o3") ns"
    [ -z "$v3" ] || peer_ns="$peer_ns, v3 $(or_na "$peer_v3") ns"
    peer_ns="$peer_ns (-s $side, $zones zones)"
fi
if wanted 1; then
    hexes=$(elements_of hex "$hex_count" elastic small)
    row 1 "small-displacement hex cycle, 1 thread (not like for like: ours renews no geometry, LULESH every cycle)" \
        "$(or_na "$small") ns ($hexes hexahedra)" "$peer_ns" "$(ratio "$small" "$peer_o3")" "kept"
fi

# Rows 2, 3 and 9: instructions and main-memory bytes per element-cycle of both sides.
if wanted 2 || wanted 3 || wanted 9; then
    set -- $(valgrind_figures hex "$hex_count" elastic large)
    large_instr=$1 large_bytes=$2
fi
if wanted 2; then
    peer_i3="" peer_iv3=""
    [ -z "$o3" ] || peer_i3=$(lulesh_instructions "$o3" "$side")
    [ -z "$v3" ] || peer_iv3=$(lulesh_instructions "$v3" "$side")
    peer="LULESH -O3 $(or_na "$peer_o3") ns; instructions $(or_na "$peer_i3") (-O3)"
    [ -z "$v3" ] || peer="$peer, $(or_na "$peer_iv3") (v3)"
    row 2 "large-displacement hex cycle, 1 thread (like for like: both renew the geometry every cycle; LULESH -r 11 -c 1)" \
        "$(or_na "$large") ns; $(or_na "$large_instr") instructions" \
        "$peer" "$(ratio "$large" "$peer_o3"); instructions $(ratio "$large_instr" "$peer_i3") (-O3)" \
        "<= 0.7x; <= 4,000 instructions"
fi
if wanted 3; then
    set -- $(valgrind_figures hex "$hex_count" elastic small)
    small_bytes=$2
    peer_bytes=""
    [ -z "$o3" ] || peer_bytes=$(lulesh_main_memory "$o3" "$side")
    row 3 "main-memory bytes per element-cycle, small / large" "$(or_na "$small_bytes") / $(or_na "$large_bytes")" \
        "LULESH -O3 $(or_na "$peer_bytes") (-s $side)" \
        "$(ratio "$small_bytes" "$peer_bytes") / $(ratio "$large_bytes" "$peer_bytes")" "<= 1,500 / <= 2,000"
fi

# Row 4: resident bytes after the set-up.
if wanted 4; then
    hex1=$(resident_per_element 1 hex "$resident_count" elastic small)
    hex8=$(resident_per_element 8 hex "$resident_count" elastic small)
    tet1=$(resident_per_element 1 tet "$resident_count" elastic small)
    team=$(awk -v a="$hex1" -v b="$hex8" 'BEGIN { printf "%+.0f", b - a }')
    rside=$(cube_side "$resident_count")
    peer_b=""
    [ -z "$o3" ] || peer_b=$(lulesh_resident "$o3" "$rside")
    row 4 "resident bytes per hexahedron / tetrahedron at $resident_count, 1 thread (8 threads: team buffers)" \
        "$hex1 / $tet1 (8 threads $team B/hex)" "LULESH $(or_na "$peer_b") B/zone (-s $rside)" \
        "$(ratio "$hex1" "$peer_b") / $(ratio "$tet1" "$peer_b")" "<= 2,048 / <= 1,024, team buffers <= 128 B"
fi

# Row 5: the console against the kernel alone.
if wanted 5; then
    figure="console with $console_count hexahedra"
    aim="<= 10 GB (at 4x10^6)"
    available=$(awk '/^MemAvailable:/ { print $2 * 1024 }' /proc/meminfo)
    disk=$(df -Pk "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $4 * 1024 }')
    need=$(awk -v n="$console_count" -v b="$console_need" 'BEGIN { printf "%.0f", n * b }')
    gb() { awk -v b="$1" 'BEGIN { printf "%.2f GB", b / 1e9 }'; }
    if [ "$console_count" = 0 ]; then
        row 5 "console" "skipped (LAYOUT_CONSOLE_COUNT=0)" "-" "-" "$aim"
    elif awk -v a="$available" -v n="$need" 'BEGIN { exit !(a < n) }'; then
        why="MemAvailable $(gb "$available") < $(gb "$need") (at $console_need B per hexahedron, LAYOUT_CONSOLE_NEED)"
        row 5 "$figure" "skipped: $why" "-" "-" "$aim"
    elif awk -v a="$disk" -v n="$console_count" 'BEGIN { exit !(a < 2500 * n) }'; then
        why="$(gb "$disk") free in ${TMPDIR:-/tmp} < $(gb $((console_count * 2500))) for the result pair"
        row 5 "$figure" "skipped: $why" "-" "-" "$aim"
    elif sh "$here/console_memory.sh" "$console_count" "$build" >"$tmp/console.txt" 2>"$tmp/console.err"; then
        c=$(sed -n 's/^console .*peak \([0-9]*\) KiB/\1/p' "$tmp/console.txt")
        k=$(sed -n 's/^kernel .*peak \([0-9]*\) KiB/\1/p' "$tmp/console.txt")
        n=$(sed -n 's/^box of .* = \([0-9]*\) hexahedra.*/\1/p' "$tmp/console.txt")
        row 5 "console with $n hexahedra" "$(gb $((c * 1024))) peak" "kernel alone $(gb $((k * 1024)))" \
            "$(ratio "$c" "$k" 3) the kernel" "$aim"
    else
        row 5 "$figure" "failed: $(tail -n 1 "$tmp/console.err")" "-" "-" "$aim"
    fi
fi

# Rows 6 and 7: particle_peer_ratio.sh's table (particles threads plain hooke ratio c/p c/p rolling
# granular ratio c/p c/p).
if wanted 6 || wanted 7; then
    if sh "$here/particle_peer_ratio.sh" "$build" "$particle_cycles" >"$tmp/particles.txt" 2>"$tmp/particles.err"; then
        pick() {  # particles threads: plain hooke rolling granular ours-c/p peer-c/p (after the last cycle)
            awk -v n="$1" -v t="$2" 'function ns(x) { return x ~ /^[0-9.e+-]+$/ ? sprintf("%.1f", x) : "n/a" }
                $1 == n && $2 == t { split($6, a, "/"); split($7, b, "/")
                print ns($3), ns($4), ns($8), ns($9), a[2], b[2] }' "$tmp/particles.txt"
        }
        cells() {  # particles threads -> ours peer ratio, into $p_ours $p_peer $p_ratio
            set -- $(pick "$1" "$2") n/a n/a n/a n/a n/a n/a
            p_ours="$1 / $3 ns, $5 c/p" p_peer="$2 / $4 ns, $6 c/p" p_ratio="$(ratio "$1" "$2") / $(ratio "$3" "$4")"
        }
        if wanted 6; then
            cells 10648 1
            o="10648: $p_ours" p="10648: $p_peer" q="$p_ratio"
            cells 125000 1
            row 6 "particles, 1 thread, plain / rolling" "$o; 125000: $p_ours" \
                "LAMMPS gran/hooke/history / granular, $p; 125000: $p_peer" "$q; $p_ratio" "<= 3x / <= 2x"
        fi
        if wanted 7; then
            cells 125000 8
            row 7 "particles, 8 threads vs 8 ranks at 125000, plain / rolling" "$p_ours" \
                "LAMMPS gran/hooke/history / granular, $p_peer" "$p_ratio" "<= 3x"
        fi
    else
        why=$(tail -n 1 "$tmp/particles.err")
        wanted 6 && row 6 "particles, 1 thread, plain / rolling" "failed: $why" "-" "-" "<= 3x / <= 2x"
        wanted 7 && row 7 "particles, 8 threads vs 8 ranks at 125000" "failed: $why" "-" "-" "<= 3x"
    fi
fi

# Row 8: main-memory bytes per particle-cycle, the plain step on one thread against one LAMMPS
# process, with the real last-level cache and with one the size of one core's second level.
if wanted 8; then
    psize=$(cube_side "$particle_count")
    particles=$((psize * psize * psize))
    # particle_bytes LL-OPTION TAG: ours and the peer's bytes per particle-cycle, "n/a" for none.
    particle_bytes() {
        ll=$1
        ours_m=""
        for c in 2 6; do
            m=$(TOVRIX_BENCH_ITERATIONS=$c
                export TOVRIX_BENCH_ITERATIONS
                cachegrind_misses "$tmp/pm.log.$2.$c" "$bench" --benchmark_filter="Particle_Step/$particle_count/1/0/")
            ours_m="$ours_m $m"
        done
        set -- $ours_m
        ours_b="n/a"
        if [ $# = 2 ]; then ours_b=$(per_item_cycle "$1" "$2" "$particles" 64); fi
        peer_b="n/a"
        if command -v lmp >/dev/null; then
            peer_m=""
            for c in 2 6; do
                lammps_lattice hooke "$psize" "$c" >"$tmp/in.lattice.$c"
                m=$(cd "$tmp" && cachegrind_misses "$tmp/lm.log.$c" lmp -in "in.lattice.$c" -log none -screen none -nocite)
                peer_m="$peer_m $m"
            done
            set -- $peer_m
            if [ $# = 2 ]; then peer_b=$(per_item_cycle "$1" "$2" "$particles" 64); fi
        fi
        echo "$(or_na "$ours_b") $(or_na "$peer_b")"
    }
    real_ll=$ll
    set -- $(particle_bytes "$real_ll" llc)
    llc_ours=$1 llc_peer=$2
    l2_ours=n/a l2_peer=n/a
    if [ -n "$l2_ll" ]; then
        set -- $(particle_bytes "$l2_ll" l2)
        l2_ours=$1 l2_peer=$2
    fi
    ll=$real_ll
    row 8 "main memory per particle-cycle at $particles, last level / one core's L2 as last level" \
        "$llc_ours B / $l2_ours B (plain)" "LAMMPS gran/hooke/history $llc_peer B / $l2_peer B" \
        "$(ratio "$llc_ours" "$llc_peer") / $(ratio "$l2_ours" "$l2_peer")" "<= 800 B"
fi

# Row 9: row 2 against LULESH with one region and one EOS evaluation a zone.
if wanted 9; then
    peer_i1=""
    [ -z "$o3" ] || peer_i1=$(lulesh_options="-r 1 -c 0" lulesh_instructions "$o3" "$side")
    row 9 "large-displacement hex cycle, 1 thread, against LULESH -r 1 -c 0" \
        "$(or_na "$large") ns; $(or_na "$large_instr") instructions" \
        "LULESH -O3 -r 1 -c 0 $(or_na "$peer_r1") ns; instructions $(or_na "$peer_i1")" \
        "$(ratio "$large" "$peer_r1"); instructions $(ratio "$large_instr" "$peer_i1")" \
        "<= 0.7x; <= 4,000 instructions"
fi
