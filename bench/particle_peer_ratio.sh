#!/bin/sh
# The particle step against granular pair styles of LAMMPS (Debian lammps) on the same packing,
# timed alternately in one run: our plain step against `pair_style gran/hooke/history`, and our
# step with rolling and the rotation springs against `pair_style granular` with rolling (sds) and
# twisting (marshall) resistance.
#
# Both sides step a simple cubic lattice of n^3 spheres of radius 5 mm at spacing 2r (six contacts
# each), Kn = Kt = 1e6 N/m per contact, no damping (no local or viscous damping on ours, no normal
# or tangential damping on LAMMPS's), friction 30 degrees, time step 1e-6 s, small velocities,
# for a fixed number of the cycles of a real run (ours count Iter_Now on, every tenth renewing
# as a run does; LAMMPS rebuilds its lists as it checks every 10 steps); the rolling and twisting
# stiffness is Kn, rolling friction 0.1. Ours are bonded and keep their contacts. LAMMPS's spheres are made 0.01 % larger
# than the spacing so that every lattice neighbour is an overlapping contact, as ours are; the
# interior's pushes cancel, and the outer layer, pushed outwards, is held in place (its forces
# zeroed), so that the lattice keeps the same contacts to the end instead of shedding its faces.
# One thread of ours against one LAMMPS process, and eight threads against eight MPI ranks.
# Prints ns per particle-cycle of each and their ratio (ours / LAMMPS), the best of three
# alternating runs, for both laws, and the contacts per particle of each side before the first
# cycle and after the last ("first/last"; both sides count every contact at each of its two
# particles, 6 (n - 1) / n on an n^3 lattice).
#
#   sh bench/particle_peer_ratio.sh [build directory, default build] [cycles, default 200]
set -eu
build=${1:-build}
cycles=${2:-200}
bench="$build/bench/bench_particle_step"
[ -x "$bench" ] || { echo "no $bench (build with benchmarks first)" >&2; exit 2; }
command -v lmp >/dev/null || { echo "no lmp (sh scripts/install-deps.sh installs lammps)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/peer_measures.sh"
export OMP_WAIT_POLICY=passive

# ns per particle-cycle and the contacts per particle first and last from our bench's console
# line (counters s_per_particle_cycle, contacts_first and contacts_last).
ours() {
    name=$1 particles=$2 threads=$3
    line=$(TOVRIX_BENCH_ITERATIONS=$cycles "$bench" --benchmark_filter="$name/$particles/$threads/0/" 2>/dev/null |
        grep 's_per_particle_cycle=' | head -n 1)
    ns=$(printf '%s\n' "$line" | grep -o 's_per_particle_cycle=[0-9.e+-]*[numkµ]*s' | sed 's/.*=//' | awk '{
            v = $0; u = 1
            if (v ~ /ns$/) { u = 1e-9; sub(/ns$/, "", v) }
            else if (v ~ /us$/ || v ~ /µs$/) { u = 1e-6; sub(/[uµ]s$/, "", v) }
            else if (v ~ /ms$/) { u = 1e-3; sub(/ms$/, "", v) }
            else sub(/s$/, "", v)
            printf "%.6g\n", v * u * 1e9 }')
    first=$(printf '%s\n' "$line" | sed -n 's/.*contacts_first=\([0-9.]*\).*/\1/p')
    last=$(printf '%s\n' "$line" | sed -n 's/.*contacts_last=\([0-9.]*\).*/\1/p')
    printf '%s %.2f/%.2f\n' "${ns:-nan}" "${first:-0}" "${last:-0}"
}

# ns per particle-cycle of LAMMPS from the "Loop time" line of its timed run, and the contacts
# per particle from the runs of no steps before and after it.
peer() {
    law=$1 side=$2 ranks=$3
    lammps_lattice "$law" "$side" "$cycles" >"$work/in.lattice"
    if [ "$ranks" -gt 1 ]; then
        run="mpirun --allow-run-as-root --oversubscribe -np $ranks lmp"
    else
        run="lmp"
    fi
    (cd "$work" && OMP_NUM_THREADS=1 $run -in in.lattice -log log.txt -screen none -nocite >/dev/null 2>&1) || {
        echo "nan 0.00/0.00"
        return
    }
    awk '/^Loop time of/ && $9 > 0 { ns = $4 / ($9 * $12) * 1e9 }
        head { c[++k] = $2; head = 0 }
        $1 == "Step" && $2 == "c_cps" { head = 1 }
        END { printf "%.6g %.2f/%.2f\n", ns, c[1], c[k] }' "$work/log.txt"
}

# The best (least) of three alternating runs of ours (bench case $1) and of LAMMPS (law $2), with
# their ratio and the contacts per particle of each side, into $row.
best_of_three() {
    best_o="" best_p=""
    for round in 1 2 3; do
        set -- "$1" "$2" $(ours "$1" "$ours_n" "$threads") $(peer "$2" "$side" "$threads")
        o=$3 contacts_o=$4 p=$5 contacts_p=$6
        best_o=$(printf '%s\n%s\n' "$best_o" "$o" | grep -v '^$' | grep -v nan | sort -g | head -n 1)
        best_p=$(printf '%s\n%s\n' "$best_p" "$p" | grep -v '^$' | grep -v nan | sort -g | head -n 1)
    done
    ratio=$(awk -v o="${best_o:-0}" -v p="${best_p:-0}" 'BEGIN { if (o > 0 && p > 0) printf "%.2f", o / p; else print "n/a" }')
    row="$row $(printf '%10s %10s %6s %9s %9s' "${best_o:-n/a}" "${best_p:-n/a}" "$ratio" "$contacts_o" "$contacts_p")"
}

printf '%-9s %-7s %10s %10s %6s %9s %9s %10s %10s %6s %9s %9s\n' particles threads "plain ns" "hooke ns" ratio \
    "ours c/p" "peer c/p" "rolling ns" "granul. ns" ratio "ours c/p" "peer c/p"
for side in 22 50; do
    particles=$((side * side * side))
    # Our bench's cases: 10^4 (22^3) and 1.25 10^5 (50^3).
    case $side in 22) ours_n=10000 ;; 50) ours_n=125000 ;; esac
    for threads in 1 8; do
        row=$(printf '%-9s %-7s' "$particles" "$threads")
        best_of_three Particle_Step hooke
        best_of_three Particle_Step_Rolling granular
        printf '%s\n' "$row"
    done
done
