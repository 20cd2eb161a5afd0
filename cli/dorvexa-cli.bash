# Bash completion for dorvexa-cli: its commands and options, then a file.
_dorvexa_cli() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local command=${COMP_WORDS[1]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  if [[ $COMP_CWORD -eq 1 ]]; then
    mapfile -t COMPREPLY < <(compgen -W "encode decode sound listen --help --version" -- "$current")
  elif [[ $current == -* ]]; then
    local options=--help
    [[ $command == sound ]] && options="--wpm --farnsworth --tone --morse --output --help"
    [[ $command == listen ]] && options="--morse --tone --wpm --verbose --help"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
  elif [[ $command == @(sound|listen) && $previous == --@(wpm|farnsworth|tone) ]]; then
    # A number.
    COMPREPLY=()
  elif [[ $COMP_CWORD -eq 2 || $command == @(sound|listen) ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
    compopt -o filenames 2>/dev/null
  fi
}
complete -F _dorvexa_cli dorvexa-cli
