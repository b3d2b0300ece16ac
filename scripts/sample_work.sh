# Sourced by the scripts that drive the real program on the sample: a work folder removed at
# exit with a settings folder "home", a copy of the sample component database in "db" and of the
# sample project; the screenshots folder in $shots (MRL_SHOTS overrides). Run from the repository.
shots="${MRL_SHOTS:-$PWD/docs/screenshots}"
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/db"
cp data/Database/Components.sqlite data/Database/Components_Parts.IDB \
  data/Database/Components_Menu.IDB "$work/db/"
cp data/Samples/MotorStarter.PRO "$work/"
