# The facts of a short WAV file (one second of 44100 Hz stereo): `sondelctl info` against soxi. Almost
# all of either time is starting the program, so this measures what each call of the tool costs.
# shellcheck shell=bash
prepare() {
  sox -n -r 44100 -c 2 -b 16 "$WORK/short.wav" synth 1 sine 440
  mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
}
sondel() {
  XDG_RUNTIME_DIR="$WORK/runtime" SONDEL_USER_HIVE="$WORK/user.reg" "$BENCH_BUILD/sondelctl" info "$WORK/short.wav"
}
peer() { soxi "$WORK/short.wav"; }
