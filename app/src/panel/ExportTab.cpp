#include "ExportTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/MeshFileExport.h>
#include <trefoilknots/app/Notice.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace trefoil::panel {

namespace {

// The export tab's choices; the file name follows the mesh and the format until it is typed.
struct ExportChoice {
    int mesh = 1; // the middle and right knot
    int format = 0;
    // The name, NUL-terminated, in a buffer that grows with what is typed: a path is taken
    // whole, however long, and the system says whether it can be written.
    std::vector<char> fileName = std::vector<char>(64, '\0');
    bool nameTyped = false;
    std::string result;
};
ExportChoice exportChoice;

void defaultExportName(ExportChoice& c) {
    const std::string name =
        std::string(EXPORT_MESH_NAMES[c.mesh]) + EXPORT_FORMAT_EXTENSIONS[c.format];
    c.fileName.assign(name.begin(), name.end());
    c.fileName.resize(std::max<std::size_t>(c.fileName.size() + 1, 64), '\0');
}

// A format picked for a typed name that names one gives the name that format's extension, so
// that the two agree; a name without one is left for the export to refuse.
void followFormat(ExportChoice& c) {
    std::string name = c.fileName.data();
    if (!formatFromFileName(name)) {
        return;
    }
    name.replace(name.rfind('.'), std::string::npos, EXPORT_FORMAT_EXTENSIONS[c.format]);
    c.fileName.assign(name.begin(), name.end());
    c.fileName.resize(std::max<std::size_t>(c.fileName.size() + 1, 64), '\0');
}

void runExport(ExportChoice& c) {
    c.result = exportMesh(static_cast<ExportMesh>(c.mesh), static_cast<MeshFormat>(c.format),
                          fullPath(c.fileName.data()));
    const bool failed = c.result.rfind("Wrote ", 0) != 0;
    // Logged as screenshots are, with the whole path; the window names the file as typed.
    std::printf("%s%s\n", failed ? "[ERROR] " : "", c.result.c_str());
    std::fflush(stdout);
    const std::string name = c.fileName.data();
    showNotice(failed ? "Could not write " + name + ": see the panel" : "Exported " + name, failed);
}

} // namespace

void exportTab() {
    ExportChoice& c = exportChoice;
    if (!c.nameTyped) {
        defaultExportName(c);
    }
    if (!beginTable("export", 1)) {
        return;
    }
    singleRow("mesh", "Which mesh is written, as it is drawn now.", [&] {
        ImGui::Combo("##mesh", &c.mesh, "left knot\0middle and right knot\0torus\0");
    });
    singleRow("format",
              "OBJ text, binary PLY, binary STL or glTF binary (GLB). The file name's "
              "extension follows it;\na name whose extension names another format is refused.",
              [&] {
                  if (ImGui::Combo("##format", &c.format, "OBJ\0PLY\0STL\0GLB\0") && c.nameTyped) {
                      followFormat(c);
                  }
              });
    singleRow("file",
              "Relative to the folder the program runs in. Replaced whole if it exists.\n"
              "Its extension (.obj, .ply, .stl or .glb) must name the format chosen.",
              [&] {
                  if (ImGui::InputText("##file", c.fileName.data(), c.fileName.size(),
                                       ImGuiInputTextFlags_CallbackResize, growTextBuffer,
                                       &c.fileName)) {
                      c.nameTyped = true;
                  }
              });
    ImGui::EndTable();
    if (ImGui::Button("Export")) {
        runExport(c);
    }
    ImGui::TextWrapped("%s", c.result.c_str());
}

void resetExportTab() {
    exportChoice = ExportChoice();
}

} // namespace trefoil::panel
