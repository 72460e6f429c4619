// The job's paper: the paper source kind and code of the media configuration's source name, and
// the media index of its size name. Tables and matching rules: paper_sources.h, media_geometry.h.
#include "language.h"
#include "media_geometry.h"
#include "paper_sources.h"
#include "raster.h"

namespace {

// The media configuration of the device's own definition, or none.
HT_Smart_Pointer<HT_Media_Configuration> media_configuration(const RASTER_Driver& device)
{
    const HT_RASTER_Plotter_Definition* definition = device.own_definition();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition ? definition->get_plotter_configuration() : nullptr;
    return configuration ? configuration->get_media_configuration() : nullptr;
}

// The paper forms of the deliverable's language, which its model file's size names end in.
Media_Form_Texts language_media_forms()
{
    const Language_Data::Media_Forms& forms = kLanguage.media_forms;
    return Media_Form_Texts{
        forms.roll_portrait,       forms.roll_landscape,       forms.save_roll,
        forms.borderless_portrait, forms.borderless_landscape, forms.manual_feed};
}

} // namespace

void RASTER_Driver::query_paper_source()
{
    // A source that matches no row of the map, or no media configuration at all, is roll paper
    // with code 0.
    m_picture.paper_source_kind = PAPER_SOURCE_ROLL;
    m_picture.paper_source_code = 0;
    HT_Smart_Pointer<HT_Media_Configuration> media = media_configuration(*this);
    if (!media)
        return;
    // Names are compared as the wide texts they are, up to their terminator.
    const Paper_Source source = lookup_paper_source(
        std::u16string_view(media->get_media_source_name().str()), m_custom_items.device_id);
    if (source.matched) {
        m_picture.paper_source_kind = source.kind;
        m_picture.paper_source_code = source.code;
    }
}

void RASTER_Driver::query_media_index()
{
    // A size name that matches no row (or no media configuration) keeps the index of the picture
    // before; the page geometry maps an index that is no position of the current list to its
    // "UserDefined" row.
    HT_Smart_Pointer<HT_Media_Configuration> media = media_configuration(*this);
    if (!media)
        return;
    const std::span<const Media_Geometry_Row> list =
        choose_media_list(m_custom_items.device_id, m_picture.paper_source_kind);
    if (list.empty())
        return;
    if (const std::optional<int32_t> index = lookup_media_index(
            std::u16string_view(media->get_media_size_name().str()), list, language_media_forms()))
        m_picture.media_index = *index;
}
