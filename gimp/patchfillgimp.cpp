// patchfill-gimp: the GIMP 2.10 front of the layer fill (layerfill.h). It registers one
// procedure, plug-in-patchfill, reads the active layer, the selection, a "Donor" channel and a
// "Guides" path through libgimp, and writes the fill back as one undo step. Everything else is
// in layerfill.cpp, which knows nothing of GIMP.

#include <libgimp/gimp.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "fillprogress.h"
#include "layerfill.h"
#include "patchfillworker.h"

namespace {

const char ProcedureName[] = "plug-in-patchfill";

void query()
{
    static const GimpParamDef arguments[] = {
        {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"),
         const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1) }")},
        {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("Input image")},
        {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"),
         const_cast<gchar*>("The layer to fill")},
        {GIMP_PDB_INT32, const_cast<gchar*>("seed"),
         const_cast<gchar*>("0 for a fresh fill; any other value repeats the fill that "
                            "patchfill-cli --seed gives with it (negative values count from "
                            "2^32)")},
    };
    gimp_install_procedure(
            ProcedureName, "Fills the selection from the rest of the layer",
            "Rebuilds the selected pixels of the active layer (those selected at least half) "
            "from the rest of the layer, so that the selected object disappears. The fill "
            "copies from the area around the selection, or from the pixels a channel named "
            "\"Donor\" selects; the end points of each stroke of a path named \"Guides\" are "
            "guide lines, along which the fill keeps structures such as horizons straight. "
            "Only the colour of the selected pixels changes; every pixel keeps its alpha.",
            "Norvane", "Copyright 2026 Norvane", "2026", "Patchfill _Selection", "*",
            GIMP_PLUGIN, G_N_ELEMENTS(arguments), 0, arguments, nullptr);
    gimp_plugin_menu_register(ProcedureName, "<Image>/Filters/Enhance");
}

// The 8-bit format of the layer's kind, in the layer's colour space: what the fill reads.
const Babl* eightBitFormat(gint32 drawable)
{
    const bool alpha = gimp_drawable_has_alpha(drawable);
    const char* name = gimp_drawable_is_rgb(drawable) ? (alpha ? "R'G'B'A u8" : "R'G'B' u8")
                                                      : (alpha ? "Y'A u8" : "Y' u8");
    return babl_format_with_space(name, gimp_drawable_get_format(drawable));
}

// A channel's values over the layer's rectangle `layer` (in image pixels) at one byte a pixel,
// without changing their curve: 50% stays 128 whatever the channel's precision. Only `part` (in
// layer pixels) is read; the rest counts as not selected.
Coverage readCoverage(gint32 channel, const GeglRectangle& layer, const GeglRectangle& part)
{
    GeglBuffer* buffer = gimp_drawable_get_buffer(channel);
    const std::string encoding = babl_format_get_encoding(gegl_buffer_get_format(buffer));
    const std::string model = encoding.substr(0, encoding.find(' '));
    Coverage coverage(std::size_t(layer.width) * layer.height);
    const GeglRectangle rect{layer.x + part.x, layer.y + part.y, part.width, part.height};
    // Outside the channel (a layer reaching past the canvas) nothing is selected.
    gegl_buffer_get(buffer, &rect, 1.0, babl_format((model + " u8").c_str()),
                    coverage.data() + std::size_t(part.y) * layer.width + part.x,
                    layer.width, GEGL_ABYSS_NONE);
    g_object_unref(buffer);
    return coverage;
}

// The end points of each stroke of the path, in layer pixels, as guide lines.
QVector<QLine> readGuides(gint32 vectors, int offsetX, int offsetY)
{
    QVector<QLine> lines;
    gint strokeCount = 0;
    gint* strokes = gimp_vectors_get_strokes(vectors, &strokeCount);
    for (gint i = 0; i < strokeCount; ++i) {
        gint count = 0;
        gdouble* points = nullptr;
        gboolean closed = FALSE;
        gimp_vectors_stroke_get_points(vectors, strokes[i], &count, &points, &closed);
        // Each anchor comes with its two handles: six numbers, the anchor's in the middle.
        if (count >= 12) {
            const auto at = [&](int index, int offset) {
                return int(std::lround(points[index] - offset));
            };
            lines.append(QLine(at(2, offsetX), at(3, offsetY), at(count - 4, offsetX),
                               at(count - 3, offsetY)));
        }
        g_free(points);
    }
    g_free(strokes);
    return lines;
}

// Why the drawable cannot be filled, or an empty string.
QString drawableProblem(gint32 image, gint32 drawable)
{
    if (gimp_image_base_type(image) == GIMP_INDEXED)
        return QStringLiteral("Patchfill Selection does not work on indexed images. Convert the "
                              "image to RGB first: Image > Mode > RGB.");
    if (!gimp_item_is_layer(drawable) || gimp_item_is_group(drawable)
        || gimp_drawable_width(drawable) <= 0 || gimp_drawable_height(drawable) <= 0)
        return QStringLiteral("The active layer has no pixels of its own (a layer group, a "
                              "layer mask or a channel). Choose a layer with the picture.");
    // GIMP masks a floating selection by no selection at all: it would read as nothing
    // selected.
    if (gimp_layer_is_floating_sel(drawable))
        return QStringLiteral("The active layer is a floating selection. Anchor it (Layer > "
                              "Anchor Layer) or make it a new layer, then run Patchfill "
                              "Selection again.");
    // A lock of the layer or of a group holding it: GIMP would refuse the write only after the
    // whole fill.
    for (gint32 item = drawable; item > 0; item = gimp_item_get_parent(item)) {
        if (gimp_item_get_lock_content(item))
            return QStringLiteral("The pixels of the active layer are locked. Unlock them in "
                                  "the Layers dialog, then run Patchfill Selection again.");
    }
    return QString();
}

// Runs the fill on its own thread while this one, which alone talks to GIMP, moves the progress
// bar. GIMP ends the plug-in when the user cancels there; should the bar report a failure
// instead, the fill is stopped at its next check. Returns false when it was stopped; rethrows
// the fill's failure.
bool runWithProgress(LayerFill& fill, std::optional<std::uint64_t> seed)
{
    FillProgress progress;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    bool filled = false;
    std::thread worker([&] {
        try {
            filled = fill.run(progress, cancelled, seed);
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true, std::memory_order_release);
    });
    while (!finished.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!gimp_progress_update(overallPercent(progress) / 100.0))
            cancelled.store(true, std::memory_order_relaxed);
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    gimp_progress_update(1.0);
    return filled;
}

// A new channel of the image, selecting exactly the marked pixels of `fill` (the layer's pixels
// at least half selected), for merging through. The caller removes it.
gint32 markedChannel(gint32 image, const LayerFill& fill, int offsetX, int offsetY)
{
    const GimpRGB black{0.0, 0.0, 0.0, 1.0};
    const gint32 channel = gimp_channel_new(image, "Patchfill marks", gimp_image_width(image),
                                            gimp_image_height(image), 0.0, &black);
    gimp_image_insert_channel(image, channel, 0, 0);
    const QRect bounds = fill.bounds().translated(offsetX, offsetY);
    const GeglRectangle rect{bounds.x(), bounds.y(), bounds.width(), bounds.height()};
    GeglBuffer* buffer = gimp_drawable_get_buffer(channel);
    gegl_buffer_set(buffer, &rect, 0, babl_format("Y u8"), fill.marked().data(),
                    GEGL_AUTO_ROWSTRIDE);
    g_object_unref(buffer);
    return channel;
}

// Writes the filled pixels into the layer in its own format. Only the colour of the marked
// pixels changes: everything else is written back as read, bit for bit. GIMP merges the shadow
// buffer through the selection, which may select pixels partly; for the merge the selection is
// made exactly the marked pixels, and afterwards put back as it was, as is the active layer or
// channel. All of it is one undo step. Returns false when GIMP refused the write (it says why).
bool writeBack(gint32 image, gint32 drawable, const LayerFill& fill)
{
    const QRect bounds = fill.bounds();
    const GeglRectangle rect{bounds.x(), bounds.y(), bounds.width(), bounds.height()};
    const Babl* native = gimp_drawable_get_format(drawable);
    const int bytesPerPixel = babl_format_get_bytes_per_pixel(native);
    const int colourBytes = babl_format_has_alpha(native)
            ? bytesPerPixel - bytesPerPixel / babl_format_get_n_components(native)
            : bytesPerPixel;
    const std::size_t count = std::size_t(rect.width) * rect.height;

    std::vector<std::uint8_t> pixels(count * bytesPerPixel);
    GeglBuffer* buffer = gimp_drawable_get_buffer(drawable);
    gegl_buffer_get(buffer, &rect, 1.0, native, pixels.data(), GEGL_AUTO_ROWSTRIDE,
                    GEGL_ABYSS_NONE);
    g_object_unref(buffer);
    const LayerPixels filled = fill.filledPixels();
    std::vector<std::uint8_t> converted(count * bytesPerPixel);
    babl_process(babl_fish(eightBitFormat(drawable), native), filled.bytes.data(),
                 converted.data(), long(count));
    copyMarkedColours(pixels.data(), converted.data(), fill.marked().data(), count,
                      bytesPerPixel, colourBytes);

    gint offsetX = 0, offsetY = 0;
    gimp_drawable_offsets(drawable, &offsetX, &offsetY);
    // The channels added and removed here make another channel (a "Donor") the active drawable.
    const gint32 activeLayer = gimp_image_get_active_layer(image);
    const gint32 activeChannel = gimp_image_get_active_channel(image);
    // Selecting by a channel feathers it when the caller's context says so (a script may have
    // turned feathering on): the marks and the user's selection must come back exact.
    gimp_context_push();
    gimp_context_set_feather(FALSE);
    gimp_image_undo_group_start(image);
    const gint32 selection = gimp_selection_save(image);
    const gint32 marks = markedChannel(image, fill, offsetX, offsetY);
    gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, marks);
    gimp_image_remove_channel(image, marks);
    GeglBuffer* shadow = gimp_drawable_get_shadow_buffer(drawable);
    gegl_buffer_set(shadow, &rect, 0, native, pixels.data(), GEGL_AUTO_ROWSTRIDE);
    g_object_unref(shadow);
    const bool merged = gimp_drawable_merge_shadow(drawable, TRUE);
    gimp_drawable_update(drawable, rect.x, rect.y, rect.width, rect.height);
    gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, selection);
    gimp_image_remove_channel(image, selection);
    if (activeChannel > 0)
        gimp_image_set_active_channel(image, activeChannel);
    else if (activeLayer > 0)
        gimp_image_set_active_layer(image, activeLayer);
    gimp_image_undo_group_end(image);
    gimp_context_pop();
    return merged;
}

// Fills the selection of `drawable`; returns the status, with a message shown for a failure.
GimpPDBStatusType fillSelection(gint32 image, gint32 drawable, std::uint32_t seed)
{
    QString problem = drawableProblem(image, drawable);
    // The part of the layer the selection touches: the only part of it read.
    gint x = 0, y = 0, w = 0, h = 0;
    if (problem.isEmpty() && !gimp_drawable_mask_intersect(drawable, &x, &y, &w, &h))
        problem = LayerFill::message(LayerFill::NoSelection);
    if (!problem.isEmpty()) {
        gimp_message(problem.toUtf8().constData());
        return GIMP_PDB_EXECUTION_ERROR;
    }

    // Reading a photo's layer from GIMP takes seconds, longer than its fill: the bar, with its
    // Cancel button, shows from the start.
    gimp_progress_init("Patchfill");
    gint offsetX = 0, offsetY = 0;
    gimp_drawable_offsets(drawable, &offsetX, &offsetY);
    LayerPixels layer;
    layer.width = gimp_drawable_width(drawable);
    layer.height = gimp_drawable_height(drawable);
    const Babl* format = eightBitFormat(drawable);
    layer.channels = babl_format_get_n_components(format);
    const GeglRectangle layerRect{0, 0, layer.width, layer.height};
    const GeglRectangle imageRect{offsetX, offsetY, layer.width, layer.height};
    layer.bytes.resize(std::size_t(layer.width) * layer.height * layer.channels);
    GeglBuffer* buffer = gimp_drawable_get_buffer(drawable);
    gegl_buffer_get(buffer, &layerRect, 1.0, format, layer.bytes.data(), GEGL_AUTO_ROWSTRIDE,
                    GEGL_ABYSS_NONE);
    g_object_unref(buffer);

    const Coverage selection =
            readCoverage(gimp_image_get_selection(image), imageRect, GeglRectangle{x, y, w, h});
    const gint32 donorChannel = gimp_image_get_channel_by_name(image, "Donor");
    const Coverage donor = donorChannel > 0 ? readCoverage(donorChannel, imageRect, layerRect)
                                            : Coverage();
    const gint32 guidesPath = gimp_image_get_vectors_by_name(image, "Guides");
    const QVector<QLine> guides =
            guidesPath > 0 ? readGuides(guidesPath, offsetX, offsetY) : QVector<QLine>();

    LayerFill fill(layer, selection, donor, guides);
    if (fill.problem() != LayerFill::NoProblem) {
        gimp_message(LayerFill::message(fill.problem()).toUtf8().constData());
        return GIMP_PDB_EXECUTION_ERROR;
    }
    layer = LayerPixels();   // the fill has its own copy
    try {
        if (!runWithProgress(fill, seed ? std::optional<std::uint64_t>(seed) : std::nullopt))
            return GIMP_PDB_CANCEL;
        if (!writeBack(image, drawable, fill))
            return GIMP_PDB_EXECUTION_ERROR;
    } catch (...) {
        gimp_message(fillFailureMessage(std::current_exception()).toUtf8().constData());
        return GIMP_PDB_EXECUTION_ERROR;
    }
    return GIMP_PDB_SUCCESS;
}

void run(const gchar*, gint parameterCount, const GimpParam* parameters, gint* returnCount,
         GimpParam** returnValues)
{
    static GimpParam values[1];
    *returnCount = 1;
    *returnValues = values;
    values[0].type = GIMP_PDB_STATUS;
    if (parameterCount < 3) {
        values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
        return;
    }
    // The process lives for one call. With babl's cache of conversions, starting GEGL builds
    // lookup tables of hundreds of megabytes for conversions GIMP itself made often (seconds,
    // longer than the fill of a photo); the plug-in reads 8-bit layers as they are.
    g_setenv("BABL_INHIBIT_CACHE", "1", FALSE);
    gegl_init(nullptr, nullptr);
    const auto runMode = GimpRunMode(parameters[0].data.d_int32);
    const gint32 image = parameters[1].data.d_image;
    const gint32 drawable = parameters[2].data.d_drawable;
    // The menu passes 0: a fresh fill, as in the window, with no dialog to ask for a seed.
    const std::uint32_t seed = parameterCount > 3 ? std::uint32_t(parameters[3].data.d_int32) : 0;
    values[0].data.d_status = fillSelection(image, drawable, seed);
    if (runMode != GIMP_RUN_NONINTERACTIVE)
        gimp_displays_flush();
}

} // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
