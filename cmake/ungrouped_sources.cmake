# Library sources that the grouped compile (keld_group_library_sources in
# KeldTargets.cmake) leaves on their own, relative to the project root: each
# defines a file-local helper of the same name as another file of its library,
# uses a name that another file's using directive makes ambiguous, or declares
# a class with a member of a type of its unnamed namespace (which GCC warns of
# outside the file being compiled, -Wsubobject-linkage).
set(KELD_UNGROUPED_SOURCES
  app/casefiles/print_files.cpp
  app/datasheets/odf_sheet.cpp
  app/datasheets/sheet_model.cpp
  app/drawingforms/exch_diagram_form.cpp
  app/fieldrules/tubeside_triggers.cpp
  app/forms/find_item.cpp
  app/inputaccess/unit_conversion.cpp
  app/inputfile/property_record_writer.cpp
  app/propoutput/plotter_form.cpp
  app/propoutput/vran_spread_form.cpp
  app/shell/program_settings.cpp
  app/shell/special_code.cpp
  app/shell/start_procedure.cpp
  app/shell/unit_set_change.cpp
  app/streamforms/stream_property_table.cpp
  app/streaminput/stream_property_grid.cpp
)
