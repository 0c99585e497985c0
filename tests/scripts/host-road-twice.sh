#!/bin/sh
# Plays the host's main road twice with one seed against the bundled server: the printed lines
# and the frames run must be the same, and no token, channel code or digest may show in them.
# Arguments: the server, the host, a scratch folder, the source tree.
set -u
devserver=$1 host=$2 scratch=$3 root=$4
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
for run in 1 2; do
  mkdir -p "$scratch/data$run"
  if ! bash "$root/scripts/with-devserver" "$devserver" -- "$host" --unpaced --seed 1 \
      --data-dir "$scratch/data$run" >"$scratch/out$run" 2>"$scratch/err$run"; then
    echo "run $run failed:"; cat "$scratch/out$run" "$scratch/err$run"; exit 1
  fi
  # The summary's frame count; its times and memory differ from run to run.
  sed -n 's/^runedash-host: \([0-9]* frames\),.*/\1/p' "$scratch/err$run" >"$scratch/frames$run"
done
cat "$scratch/out1"
cat "$scratch/frames1"
if ! diff "$scratch/out1" "$scratch/out2"; then echo "the two runs printed different lines"; exit 1; fi
if ! diff "$scratch/frames1" "$scratch/frames2"; then echo "the two runs ran different frames"; exit 1; fi
[ -s "$scratch/frames1" ] || { echo "no summary line"; exit 1; }
# Login tokens ("tk..."), channel tokens, the road account's channel code, and any digest.
if grep -E 'tk[0-9]+-|access-|refresh-|desktop-starter|[0-9a-fA-F]{32}' "$scratch/out1"; then
  echo "a secret shows in the lines"; exit 1
fi
echo "the same lines twice"
