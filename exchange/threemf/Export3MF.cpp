#include "exchange/threemf/Export3MF.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "exchange/zip/ZipWriter.h"
#include "platform/files/Files.h"
#include "platform/text/NumberText.h"

namespace morvo::Export3MF {
namespace {

constexpr const char* kCoreNamespace = "http://schemas.microsoft.com/3dmanufacturing/core/2015/02";
constexpr const char* kMaterialNamespace = "http://schemas.microsoft.com/3dmanufacturing/material/2015/02";
constexpr const char* kContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kModelRelationship = "http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel";

std::uint32_t indexAt(const MKTessellation& mesh, std::size_t i) {
    std::uint32_t value;
    std::memcpy(&value, mesh.indices.data() + i * 4, 4);
    return value;
}

float coordinateAt(const MKTessellation& mesh, std::size_t i) {
    float value;
    std::memcpy(&value, mesh.positions.data() + i * 4, 4);
    return value;
}

// Shortest text that reads back to the same 32-bit value, whole values with
// ".0", so slicers see exactly the points the kernel made.
std::string floatText(float value) {
    char buffer[48];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The triangle starts of each body, by ascending body number. Throws
// MeshError when a run or an index leaves the mesh's own lists.
std::map<int, std::vector<std::size_t>> trianglesByBody(const MKTessellation& mesh,
                                                        const std::vector<int>& bodyOfEachFace) {
    if (mesh.indices.size() % 4 != 0 || mesh.positions.size() % 12 != 0)
        throw MeshError("The mesh's point or index list is cut short");
    const std::size_t indexCount = mesh.indices.size() / 4;
    const std::size_t vertexCount = mesh.positions.size() / 12;
    for (std::size_t i = 0; i < indexCount; ++i)
        if (indexAt(mesh, i) >= vertexCount) throw MeshError("The mesh names a point it does not have");
    for (std::size_t i = 0; i < vertexCount * 3; ++i)
        if (!std::isfinite(coordinateAt(mesh, i))) throw MeshError("The mesh holds a point that is not a number");

    std::map<int, std::vector<std::size_t>> bodies;
    bool any = false;
    for (const MKTessFace& face : mesh.faces) {
        if (face.indexStart < 0 || face.indexCount < 0 ||
            static_cast<std::uint64_t>(face.indexStart) + static_cast<std::uint64_t>(face.indexCount) > indexCount)
            throw MeshError("A face of the mesh runs past its index list");
        int body = 0;
        if (face.faceId >= 1 && static_cast<std::uint64_t>(face.faceId) <= bodyOfEachFace.size())
            body = bodyOfEachFace[static_cast<std::size_t>(face.faceId - 1)];
        const auto start = static_cast<std::size_t>(face.indexStart);
        const auto end = start + static_cast<std::size_t>(face.indexCount);
        for (std::size_t t = start; t < end; t += 3) {
            if (t + 2 >= indexCount) throw MeshError("A face of the mesh runs past its index list");
            bodies[body].push_back(t);
            any = true;
        }
    }
    if (!any) {
        bodies.clear();
        auto& all = bodies[0];
        for (std::size_t t = 0; t + 2 < indexCount; t += 3) all.push_back(t);
    }
    return bodies;
}

// A colour text that is not plain "#RRGGBB" or "#RRGGBBAA" could break the
// model's markup (it is written unescaped), so it stands as the default.
const std::string& writableColour(const std::string& colour) {
    static const std::string fallback = kDefaultColour;
    if (colour.size() != 7 && colour.size() != 9) return fallback;
    if (colour[0] != '#') return fallback;
    for (std::size_t i = 1; i < colour.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(colour[i]))) return fallback;
    return colour;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string modelText(const MKTessellation& mesh, const std::vector<int>& bodyOfEachFace,
                      const std::map<int, std::string>& colours) {
    const auto bodies = trianglesByBody(mesh, bodyOfEachFace);

    std::vector<std::string> colourList{kDefaultColour};
    std::vector<std::size_t> colourIndex;
    for (const auto& [body, triangles] : bodies) {
        auto own = colours.find(body);
        const std::string& colour = own == colours.end() ? colourList.front() : writableColour(own->second);
        auto found = std::find(colourList.begin(), colourList.end(), colour);
        if (found == colourList.end()) found = colourList.insert(colourList.end(), colour);
        colourIndex.push_back(static_cast<std::size_t>(found - colourList.begin()));
    }
    const bool coloured = colourList.size() > 1;

    std::string text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += std::string("<model unit=\"millimeter\" xml:lang=\"en-US\" xmlns=\"") + kCoreNamespace + "\" xmlns:m=\"" +
            kMaterialNamespace + "\">\n";
    text += "<metadata name=\"Application\">Morvo</metadata>\n";
    text += "<resources>\n";
    if (coloured) {
        text += "<m:colorgroup id=\"1\">\n";
        for (const auto& colour : colourList) text += "<m:color color=\"" + colour + "\"/>\n";
        text += "</m:colorgroup>\n";
    }

    std::size_t position = 0;
    for (const auto& [body, triangles] : bodies) {
        const std::size_t id = position + 2;
        text += "<object id=\"" + std::to_string(id) + "\" type=\"model\" name=\"Body " + std::to_string(position + 1) +
                "\"";
        if (coloured) text += " pid=\"1\" pindex=\"" + std::to_string(colourIndex[position]) + "\"";
        text += "><mesh><vertices>\n";
        std::unordered_map<std::uint32_t, std::size_t> local;
        local.reserve(triangles.size() * 2);
        std::string triangleLines;
        for (std::size_t t : triangles) {
            std::size_t corner[3];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t vertex = indexAt(mesh, t + k);
                auto [slot, fresh] = local.try_emplace(vertex, local.size());
                if (fresh) {
                    text += "<vertex x=\"" + floatText(coordinateAt(mesh, vertex * 3ull)) + "\" y=\"" +
                            floatText(coordinateAt(mesh, vertex * 3ull + 1)) + "\" z=\"" +
                            floatText(coordinateAt(mesh, vertex * 3ull + 2)) + "\"/>\n";
                }
                corner[k] = slot->second;
            }
            triangleLines += "<triangle v1=\"" + std::to_string(corner[0]) + "\" v2=\"" + std::to_string(corner[1]) +
                             "\" v3=\"" + std::to_string(corner[2]) + "\"/>\n";
        }
        text += "</vertices><triangles>\n";
        text += triangleLines;
        text += "</triangles></mesh></object>\n";
        ++position;
    }

    if (bodies.size() >= 2) {
        const std::string partId = std::to_string(bodies.size() + 2);
        text += "<object id=\"" + partId + "\" type=\"model\" name=\"Part\"><components>\n";
        for (std::size_t k = 0; k < bodies.size(); ++k)
            text += "<component objectid=\"" + std::to_string(k + 2) + "\"/>\n";
        text += "</components></object>\n";
        text += "</resources>\n";
        text += "<build><item objectid=\"" + partId + "\"/></build>\n";
    } else {
        text += "</resources>\n";
        text += "<build><item objectid=\"2\"/></build>\n";
    }
    text += "</model>\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> layerMetadataFiles(const std::vector<LayerEvent>& events) {
    if (events.empty()) return {};
    std::string layers =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<custom_gcodes_per_layer>\n<plate>\n"
        "<plate_info id=\"1\"/>\n";
    std::string heights = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<custom_gcodes_per_print_z>\n";
    for (const LayerEvent& event : events) {
        const std::string z = cformat("%.4g", event.z);
        const std::string type = event.isColourChange ? "0" : "1";
        const std::string colour = event.isColourChange ? escaped(event.colour) : "";
        const std::string note = escaped(event.note);
        layers += "<layer top_z=\"" + z + "\" type=\"" + type + "\" extruder=\"1\" color=\"" + colour + "\" extra=\"" +
                  note + "\" gcode=\"" + (event.isColourChange ? "M600" : "M400 U1") + "\"/>\n";
        heights += "<code print_z=\"" + z + "\" type=\"" + type + "\" extruder=\"1\" color=\"" + colour +
                   "\" extra=\"" + note + "\" gcode=\"" + (event.isColourChange ? "M600" : "M601") + "\"/>\n";
    }
    layers += "<mode value=\"SingleExtruder\"/>\n</plate>\n</custom_gcodes_per_layer>\n";
    heights += "<mode value=\"SingleExtruder\"/>\n</custom_gcodes_per_print_z>\n";
    return {{"Metadata/custom_gcode_per_layer.xml", layers},
            {"Metadata/Prusa_Slicer_custom_gcode_per_print_z.xml", heights}};
}

std::string packageBytes(const MKTessellation& mesh, const std::vector<int>& bodyOfEachFace,
                         const std::map<int, std::string>& colours, const std::vector<LayerEvent>& layerEvents) {
    const std::string model = modelText(mesh, bodyOfEachFace, colours);
    const std::string contentTypes =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types xmlns=\"") + kContentTypesNamespace +
        "\">\n"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
        "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
        "</Types>";
    const std::string relationships =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") + kRelationshipsNamespace +
        "\">\n<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" Type=\"" + kModelRelationship +
        "\"/>\n</Relationships>";
    ZipWriter zip;
    zip.add("[Content_Types].xml", contentTypes);
    zip.add("_rels/.rels", relationships);
    zip.add("3D/3dmodel.model", model);
    for (const auto& [name, text] : layerMetadataFiles(layerEvents)) zip.add(name, text);
    return zip.finish();
}

void write(const MKTessellation& mesh, const std::filesystem::path& url, const std::vector<int>& bodyOfEachFace,
           const std::map<int, std::string>& colours, const std::vector<LayerEvent>& layerEvents) {
    writeFileAtomically(url, packageBytes(mesh, bodyOfEachFace, colours, layerEvents));
}

}  // namespace morvo::Export3MF
