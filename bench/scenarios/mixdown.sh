# A mixdown of 16 tracks of five-minute stereo clips at 44100 Hz, half of the tracks with an Echo and a
# Reverb, to 16-bit WAV, against sox mixing the same 16 files without effects. Sondel's time includes
# importing the 16 files into its clip store. A scenario that sources this one may set mix_tracks,
# mix_seconds and mix_effects_every (every how many tracks one has the effects) first.

mix_tracks=${mix_tracks:-16}
mix_seconds=${mix_seconds:-300}
mix_effects_every=${mix_effects_every:-2}

prepare() {
  local clips="" tracks=""
  for i in $(seq 0 $((mix_tracks - 1))); do
    sox -n -r 44100 -c 2 -b 16 "$WORK/track$i.wav" synth "$mix_seconds" pluck $((110 + 20 * i)) sine $((220 + 30 * i)) vol 0.05
    local effects="[]"
    [ $((i % mix_effects_every)) -eq 0 ] && effects='[{"params":"type=Echo&Gain=40&Delay=120"},{"params":"type=Reverb&Level=30&Delay=150"}]'
    tracks+="${tracks:+,}{\"effects\":$effects}"
    clips+="${clips:+,}{\"file\":\"track$i.wav\",\"track\":$i}"
  done
  echo "{\"tracks\":[$tracks],\"clips\":[$clips]}" > "$WORK/project.json"
}

sondel() {
  "$BENCH_BUILD/sondelctl" mixdown "$WORK/project.json" "$WORK/sondel.wav"
}

peer() {
  local inputs=()
  for i in $(seq 0 $((mix_tracks - 1))); do inputs+=("$WORK/track$i.wav"); done
  sox -m "${inputs[@]}" "$WORK/sox.wav"
}
