# Measures shared by the benchmarks that set the kernel beside a peer (block_layout.sh,
# particle_peer_ratio.sh, layout_peers.sh); sourced, not run:
#
#   . bench/peer_measures.sh
#
# Every valgrind run is on one thread with its program's output discarded; two runs of 2 and 6
# cycles give a figure per item-cycle by their difference over 4 cycles.
#
# The kernel's teams take every thread asked for (TOVRIX_FIXED_THREADS=1) unless the caller sets
# TOVRIX_FIXED_THREADS: on a loaded machine they would otherwise shrink to the cores the load
# leaves free, and an eight-thread figure would be of fewer threads (0 lets them follow the load).
export TOVRIX_FIXED_THREADS="${TOVRIX_FIXED_THREADS-1}"

# cachegrind's --LL option for the last-level cache of processor 0 (size,ways,line), or nothing
# when /sys does not say: valgrind's own detection can take another cache for the last level.
cachegrind_ll() {
    llc=/sys/devices/system/cpu/cpu0/cache/index3
    if [ -r "$llc/size" ]; then
        size=$(sed 's/K$/ * 1024/; s/M$/ * 1048576/' "$llc/size")
        echo "--LL=$(($size)),$(cat "$llc/ways_of_associativity"),$(cat "$llc/coherency_line_size")"
    fi
}

# callgrind_instructions LOG COMMAND...: the instructions of one run of COMMAND (its log in LOG).
callgrind_instructions() {
    log=$1
    shift
    OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$log.out" "$@" >/dev/null 2>"$log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log"
}

# cachegrind_l2 (as cachegrind_ll): --LL for a last level the size of one core's second-level
# cache, for a working set that the real last level holds whole; nothing when /sys does not say.
cachegrind_l2() {
    l2=/sys/devices/system/cpu/cpu0/cache/index2
    if [ -r "$l2/size" ] && [ "$(cat "$l2/level" 2>/dev/null)" = 2 ]; then
        size=$(sed 's/K$/ * 1024/; s/M$/ * 1048576/' "$l2/size")
        echo "--LL=$(($size)),$(cat "$l2/ways_of_associativity"),$(cat "$l2/coherency_line_size")"
    fi
}

# cachegrind_misses LOG COMMAND...: the last-level read and write misses of one run of COMMAND,
# with the cache of $ll (cachegrind_ll, or cachegrind_l2). The first "LL misses" line is the sum
# over data and instructions: "LL misses: total (rd + wr)".
cachegrind_misses() {
    log=$1
    shift
    OMP_NUM_THREADS=1 valgrind --tool=cachegrind --cache-sim=yes $ll --cachegrind-out-file="$log.out" "$@" \
        >/dev/null 2>"$log"
    grep 'LL misses' "$log" | head -n 1 | sed 's/.*misses: *\([0-9,]*\).*/\1/' | tr -d ,
}

# per_item_cycle A2 A6 ITEMS [SCALE]: (A6 - A2) * SCALE / (4 ITEMS), rounded.
per_item_cycle() {
    awk -v a="$1" -v b="$2" -v n="$3" -v s="${4:-1}" 'BEGIN { printf "%.0f", s * (b - a) / (4 * n) }'
}

# The block cycle of bench_block_memory ($bin) for one case (type count model mode), the eight
# thread runs under the wait policies of $policies; valgrind logs go to $tmp.

cycles_for() {  # enough cycles for about a quarter of a second on one thread
    echo $((5000000 / $1 + 3))
}

resident_per_element() {  # threads case...: resident bytes per element after the first cycle
    t=$1
    shift
    OMP_NUM_THREADS=$t "$bin" "$@" | sed -n 's/.*, \([0-9]*\) after the first cycle/\1/p'
}

bytes_per_element() {
    resident_per_element 1 "$@"
}

ns_per_cycle() {  # threads, wait policy, case...
    t=$1 w=$2
    shift 2
    case " $policies " in *" $w "*) ;; *) [ "$t" = 1 ] || { echo -; return; } ;; esac
    OMP_NUM_THREADS=$t OMP_WAIT_POLICY=$w "$bin" "$@" | sed -n 's/.*: \([0-9.]*\) ns per element-cycle/\1/p'
}

elements_of() {
    OMP_NUM_THREADS=1 "$bin" "$@" | sed -n 's/^[a-z]* [a-z]* [a-z]*: \([0-9]*\) elements.*/\1/p'
}

# Instructions and main-memory bytes (last-level misses times the 64-byte line) per element-cycle.
valgrind_figures() {
    n=$(elements_of "$@")
    i2=$(callgrind_instructions "$tmp/cg.log.2" "$bin" "$@" 2)
    m2=$(cachegrind_misses "$tmp/cc.log.2" "$bin" "$@" 2)
    i6=$(callgrind_instructions "$tmp/cg.log.6" "$bin" "$@" 6)
    m6=$(cachegrind_misses "$tmp/cc.log.6" "$bin" "$@" 6)
    printf '%8s %8s' "$(per_item_cycle "$i2" "$i6" "$n")" "$(per_item_cycle "$m2" "$m6" "$n" 64)"
}

# LULESH 2.0 as the block cycle's peer.

# lulesh_source: LULESH_SRC when set, else the first peers/lulesh of a shared/ folder beside the
# checkout that holds these scripts (the folder above it, whatever its name), or beside the
# working folder or one of its parents; nothing when there is none.
lulesh_source() {
    if [ -n "${LULESH_SRC:-}" ]; then
        echo "$LULESH_SRC"
        return
    fi
    top=$(cd "${here:-.}" 2>/dev/null && git rev-parse --show-toplevel 2>/dev/null) || top=""
    for d in ${top:+"$top/.."} ${here:+"$here/../.."} "$PWD" "$PWD/.." "$PWD/../.." "$PWD/../../.."; do
        if [ -f "$d/shared/peers/lulesh/lulesh.cc" ]; then
            (cd "$d/shared/peers/lulesh" && pwd)
            return
        fi
    done
}

# lulesh_build DIR [FLAGS...]: builds lulesh2.0 in DIR from lulesh_source (a local copy) or a
# shallow clone of LULESH_GIT (default its public repository), with -O3 and FLAGS; prints why and
# fails when there is no source or it does not build.
lulesh_build() {
    dir=$1
    shift
    LULESH_SRC=$(lulesh_source)
    if [ -n "${LULESH_SRC:-}" ]; then
        cp -r "$LULESH_SRC" "$dir"
    else
        git clone -q --depth 1 "${LULESH_GIT:-https://github.com/LLNL/LULESH.git}" "$dir" 2>/dev/null || {
            echo "peer: LULESH could not be cloned (no network?); set LULESH_SRC to a local clone"
            return 1
        }
    fi
    (cd "$dir" && ${CXX:-g++} -O3 "$@" -fopenmp -DUSE_MPI=0 -I. lulesh.cc lulesh-comm.cc lulesh-viz.cc \
        lulesh-util.cc lulesh-init.cc -o lulesh2.0 -lm) >"$dir.log" 2>&1 || {
        echo "peer: LULESH did not build:"
        tail -n 5 "$dir.log"
        return 1
    }
}

cube_side() {  # the side of the cube of zones nearest a count
    awk -v n="$1" 'BEGIN { printf "%d", n ^ (1 / 3) + 0.5 }'
}

# The figures below run LULESH with $lulesh_options after its size and iterations: empty for its
# defaults (-r 11 -c 1: eleven material regions, the EOS evaluated again in some of them), or
# "-r 1 -c 0" for one region and one EOS evaluation a zone.
lulesh_options=${lulesh_options:-}

# lulesh_grind_ns PROGRAM THREADS POLICY SIDE ITERATIONS: ns per zone-cycle from its grind time
# (us per zone-cycle); "-" for eight threads under a policy not in $policies.
lulesh_grind_ns() {
    case " $policies " in *" $3 "*) ;; *) [ "$2" = 1 ] || { echo -; return; } ;; esac
    OMP_NUM_THREADS=$2 OMP_WAIT_POLICY=$3 "$1" -s "$4" -i "$5" $lulesh_options |
        sed -n 's/.*Grind time (us\/z\/c) *= *\([0-9.e+-]*\).*/\1/p' | awk '{ printf "%.1f", $1 * 1000 }'
}

# lulesh_resident PROGRAM SIDE: resident bytes per zone, the peak of a run of one cycle less that
# of the smallest cube.
lulesh_resident() {
    base=$( (OMP_NUM_THREADS=1 /usr/bin/time -f '%M' "$1" -s 1 -i 1 >/dev/null) 2>&1 | tail -n 1)
    peak=$( (OMP_NUM_THREADS=1 /usr/bin/time -f '%M' "$1" -s "$2" -i 1 >/dev/null) 2>&1 | tail -n 1)
    awk -v p="$peak" -v q="$base" -v n="$(($2 * $2 * $2))" 'BEGIN { printf "%.0f", (p - q) * 1024 / n }'
}

lulesh_instructions() {  # PROGRAM SIDE: instructions per zone-cycle
    i2=$(callgrind_instructions "$tmp/pg.log.2" "$1" -s "$2" -i 2 $lulesh_options)
    i6=$(callgrind_instructions "$tmp/pg.log.6" "$1" -s "$2" -i 6 $lulesh_options)
    per_item_cycle "$i2" "$i6" "$(($2 * $2 * $2))"
}

lulesh_main_memory() {  # PROGRAM SIDE: main-memory bytes per zone-cycle
    m2=$(cachegrind_misses "$tmp/pc.log.2" "$1" -s "$2" -i 2 $lulesh_options)
    m6=$(cachegrind_misses "$tmp/pc.log.6" "$1" -s "$2" -i 6 $lulesh_options)
    per_item_cycle "$m2" "$m6" "$(($2 * $2 * $2))" 64
}

# LAMMPS as the particle step's peer.

# lammps_lattice LAW SIDE CYCLES: the input of LAMMPS for the lattice of particle_peer_ratio.sh:
# SIDE^3 spheres, LAW hooke (gran/hooke/history) or granular (with rolling and twisting), Kn = Kt
# = 1e6 N/m and no damping (as bench_particle_step's model), the outer layer held, CYCLES steps
# between two runs of no steps that print the contacts per particle.
lammps_lattice() {
    lattice_side=$2
    last=$(($2 - 1))
    case $1 in
    hooke) pair="pair_style gran/hooke/history 1e6 1e6 0 0 0.57735 0
pair_coeff * *" ;;
    granular) pair="pair_style granular
pair_coeff * * hooke 1e6 0 tangential linear_history 1e6 0 0.57735 rolling sds 1e6 0 0.1 twisting marshall" ;;
    esac
    cat <<EOF
units si
atom_style sphere
dimension 3
boundary f f f
comm_modify vel yes
lattice sc 0.01
region box block -1 $lattice_side -1 $lattice_side -1 $lattice_side
create_box 1 box
region lat block -0.01 $last.01 -0.01 $last.01 -0.01 $last.01
create_atoms 1 region lat
region core block 0.5 $((last - 1)).5 0.5 $((last - 1)).5 0.5 $((last - 1)).5
group core region core
group shell subtract all core
set type 1 diameter 0.010001 density 2500
velocity all create 1e-9 4928459 loop geom
$pair
neighbor 0.001 bin
neigh_modify delay 0 every 10 check yes
fix 1 all nve/sphere
fix 2 shell setforce 0.0 0.0 0.0
timestep 1e-6
thermo 0
compute cpa all contact/atom
compute cps all reduce ave c_cpa
thermo_style custom step c_cps
run 0
thermo_style custom step
run $3
thermo_style custom step c_cps
run 0 post no
EOF
}
