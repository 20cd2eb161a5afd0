# The version as the windows' captions and the pictures' lettering show it:
# major.minor read as a decimal number, so the minor part loses its trailing
# zeros but keeps one digit. 1.50 shows as 1.5, 1.05 as 1.05, 2.00 as 2.0.
function(dorvexa_shown_version out major minor)
  string(REGEX REPLACE "(.)0+$" "\\1" shown_minor "${minor}")
  set(${out} "${major}.${shown_minor}" PARENT_SCOPE)
endfunction()
