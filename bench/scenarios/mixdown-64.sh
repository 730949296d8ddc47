# A mixdown of 64 tracks of one-minute stereo clips at 44100 Hz, every track with an Echo and a Reverb,
# to 16-bit WAV, against sox mixing the same 64 files without effects. Sondel's time includes importing
# the 64 files into its clip store. SONDEL_MIX_THREADS, when set, chooses the threads of the mix.

prepare() {
  local clips="" tracks=""
  local effects='[{"params":"type=Echo&Gain=40&Delay=120"},{"params":"type=Reverb&Level=30&Delay=150"}]'
  for i in $(seq 0 63); do
    sox -n -r 44100 -c 2 -b 16 "$WORK/track$i.wav" synth 60 pluck $((110 + 7 * i)) sine $((220 + 11 * i)) vol 0.01
    tracks+="${tracks:+,}{\"effects\":$effects}"
    clips+="${clips:+,}{\"file\":\"track$i.wav\",\"track\":$i}"
  done
  echo "{\"tracks\":[$tracks],\"clips\":[$clips]}" > "$WORK/project.json"
}

sondel() {
  "$BENCH_BUILD/sondelctl" mixdown "$WORK/project.json" "$WORK/sondel.wav"
}

peer() {
  sox -m "$WORK"/track{0..63}.wav "$WORK/sox.wav"
}
