# The mixdown scenario with 64 tracks of one-minute clips, every track with an Echo and a Reverb.
# SONDEL_MIX_THREADS, when set, chooses the threads of the mix (1: read the streams in turn).
mix_tracks=64 mix_seconds=60 mix_effects_every=1
source "$(dirname "${BASH_SOURCE[0]}")/mixdown.sh"
