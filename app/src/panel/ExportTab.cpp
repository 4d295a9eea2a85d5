#include "ExportTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/MeshFileExport.h>

#include <cstdio>
#include <string>

namespace trefoil::panel {

namespace {

// The export tab's choices; the file name follows the mesh and the format until it is typed.
struct ExportChoice {
    int mesh = 1; // the middle and right knot
    int format = 0;
    char fileName[512] = "";
    bool nameTyped = false;
    std::string result;
};
ExportChoice exportChoice;

void defaultExportName(ExportChoice& c) {
    std::snprintf(c.fileName, sizeof c.fileName, "%s%s", EXPORT_MESH_NAMES[c.mesh],
                  EXPORT_FORMAT_EXTENSIONS[c.format]);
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
    singleRow("mesh", nullptr, [&] {
        ImGui::Combo("##mesh", &c.mesh, "left knot\0middle and right knot\0torus\0");
    });
    singleRow("format", "OBJ text, binary PLY, binary STL or glTF binary (GLB).",
              [&] { ImGui::Combo("##format", &c.format, "OBJ\0PLY\0STL\0GLB\0"); });
    singleRow("file", "Relative to the folder the program runs in. Replaced whole if it exists.",
              [&] {
                  if (ImGui::InputText("##file", c.fileName, sizeof c.fileName)) {
                      c.nameTyped = true;
                  }
              });
    ImGui::EndTable();
    if (ImGui::Button("Export")) {
        c.result = exportMesh(static_cast<ExportMesh>(c.mesh), static_cast<MeshFormat>(c.format),
                              c.fileName);
    }
    ImGui::TextWrapped("%s", c.result.c_str());
}

} // namespace trefoil::panel
