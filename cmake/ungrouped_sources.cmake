# Library sources that the grouped compile (keld_group_library_sources in
# KeldTargets.cmake) leaves on their own, relative to the project root: each
# defines a file-local helper of the same name as another file of its library,
# uses a name that another file's using directive makes ambiguous, or declares
# a class with a member of a type of its unnamed namespace (which GCC warns of
# outside the file being compiled, -Wsubobject-linkage).
set(KELD_UNGROUPED_SOURCES
  app/files/print_files.cpp
  app/datasheets/odf_sheet.cpp
  app/datasheets/sheet_model.cpp
  app/drawing/forms/exch_diagram_form.cpp
  app/fieldrules/tubeside_triggers.cpp
  app/util/forms/find_item.cpp
  app/inputaccess/unit_conversion.cpp
  app/inputfile/property_record_writer.cpp
  app/propoutput/forms/plotter_form.cpp
  app/propoutput/forms/vran_spread_form.cpp
  app/shell/program_settings.cpp
  app/shell/special_code.cpp
  app/shell/start_procedure.cpp
  app/shell/unit_set_change.cpp
  app/streaminput/forms/stream_property_table.cpp
  app/streaminput/stream_property_grid.cpp
  # The engine's, grouped only in the optimised build of the example
  # (KELD_ENGINE_GROUPS): besides the reasons above, a file-local function of
  # the same name as one of another file of its group but other parameters
  # (which the group would overload silently), or a using directive at
  # namespace scope.
  engine/correlations/cffilm.cpp
  engine/correlations/cplchf.cpp
  engine/correlations/csfmap.cpp
  engine/correlations/ctssph.cpp
  engine/correlations/cttins.cpp
  engine/correlations/cvoidf.cpp
  engine/correlations/cxblen.cpp
  engine/correlations/cxboil.cpp
  engine/correlations/cxrads.cpp
  engine/correlations/cxsf03.cpp
  engine/correlations/cxshtc.cpp
  engine/correlations/fin_bank.cpp
  engine/input/inpset.cpp
  engine/input/xsusdb.cpp
  engine/propcalc/ppprpt.cpp
  engine/propcalc/pptgrd.cpp
  engine/propcalc/ppthxd.cpp
  engine/propdata/ppchkv.cpp
  engine/propdata/ppwcmp.cpp
  engine/propdata/ppwset.cpp
  engine/propdata/ppwsrc.cpp
  engine/propdata/ppwtab.cpp
  engine/propdata/water_saturation.cpp
  engine/reports/input_echo.cpp
  engine/reports/output_phase.cpp
  engine/reports/page_header.cpp
  engine/reports/step_pages.cpp
  engine/server/engine.cpp
  engine/server/engine_storage.cpp
  engine/server/keld_executable.cpp
  engine/server/module.cpp
  engine/server/monitor_bridge.cpp
  engine/server/type_library.cpp
  engine/server/variable_binding.cpp
  engine/thermal/element.cpp
  engine/thermal/fin_tip.cpp
  engine/thermal/heat_load.cpp
  engine/thermal/humid_air.cpp
  engine/thermal/outer_iterations.cpp
  engine/thermal/property_table_range.cpp
  engine/thermal/result_properties.cpp
  engine/thermal/tube_groups.cpp
  engine/thermal/tube_side_element.cpp
  engine/thermal/tube_side_enthalpy.cpp
  engine/thermal/tube_side_local_drops.cpp
  engine/thermal/unit_heat_loads.cpp
  engine/thermal/wall_resistance.cpp
  engine/thermal/weights.cpp
  engine/thermal/xside_inlet.cpp
  engine/thermal/xside_pressure_field.cpp
  engine/thermal/xside_row_pressure.cpp
  engine/thermal/xside_user_data.cpp
  # The formatter of the printed numbers: on its own the optimiser takes its
  # string work and its layout parser's helpers inline, which it does not in
  # a group (the output phase of a case costs a tenth more there).
  engine/common/format.cpp
)
