# The libraries under src/, lowest first, each with the folders its code may include: its
# own and those of the layers below it. app, at the top, may include them all. A folder of
# src/ that is in no layer fails tests/layering.
set(SORELANE_LAYERS core document sheet practicedb)
set(SORELANE_LAYER_core core)
set(SORELANE_LAYER_document core document)
set(SORELANE_LAYER_sheet core document sheet)
set(SORELANE_LAYER_practicedb core practicedb)
set(SORELANE_TOP_LAYER app)

# Makes src/<folder>'s headers seen as "<folder>/name.h" by <target> and by whatever links
# it, and no other folder of src/: each library gets an include root of its own in the
# build tree, holding a link to its folder. A lower layer thus cannot include a higher
# one's header: the compiler does not find it.
function(sorelane_library_includes target folder)
    set(root ${PROJECT_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
