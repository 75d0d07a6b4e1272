# Writes the service worker from its template: the cache's name is the
# program's version and a digest of the site's other files, so that any rebuild
# that changes a file changes the worker, which is how browsers learn of it.
#
#     cmake -DTEMPLATE=... -DOUTPUT=... -DVERSION=... -DFILES="a;b;..." -P write_service_worker.cmake
set(digests "")
set(names "\"./\"")
foreach(file IN LISTS FILES)
    file(SHA256 ${file} digest)
    get_filename_component(name ${file} NAME)
    string(APPEND digests "${digest} ${name}\n")
    string(APPEND names ", \"${name}\"")
endforeach()
string(SHA256 site_digest "${digests}")
string(SUBSTRING ${site_digest} 0 12 site_digest)
set(SITE_VERSION "${VERSION}-${site_digest}")
set(SITE_FILES "${names}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
