// What every language's language.cpp is made of: its Language_Data, defined by field name in
// declaration order (so two texts in the wrong order, or a text given twice, do not compile) and
// checked at compile time for a missing or empty text and for monochrome paper names that are not
// the colour ones they copy, and the translation of its version block, also given by field name.
//
// Use, in a language's language.cpp:
//   constexpr Language_Data kLanguage{.code = u"..", ...};
//   static_assert(language_data_complete(kLanguage), "...");
//   static_assert(monochrome_papers_copy_color_papers(kLanguage), "...");
//   VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0409, .code_page = 1200})},
//                               1, 0, 0, 0);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "language.h"

// True when every text of the language is given and not empty.
constexpr bool language_text_given(const char16_t* text)
{
    return text != nullptr && text[0] != u'\0';
}

template <std::size_t N> constexpr bool language_texts_given(const char16_t* const (&texts)[N])
{
    for (const char16_t* text : texts) {
        if (!language_text_given(text)) {
            return false;
        }
    }
    return true;
}

constexpr bool language_data_complete(const Language_Data& data)
{
    const Language_Data::Media_Forms& forms = data.media_forms;
    const char16_t* const texts[] = {data.code,
                                     data.help_file,
                                     forms.roll_portrait,
                                     forms.roll_landscape,
                                     forms.save_roll,
                                     forms.borderless_portrait,
                                     forms.borderless_landscape,
                                     forms.manual_feed,
                                     data.quality_fast,
                                     data.quality_high,
                                     data.renderer_missing_text,
                                     data.renderer_missing_caption,
                                     data.spooler_error,
                                     data.unidentified_error,
                                     data.incorrect_handle,
                                     data.memory_write_failure,
                                     data.call_procedure_violation,
                                     data.other_error,
                                     data.status_title_copies,
                                     data.status_current_page};
    return language_texts_given(texts) && language_texts_given(data.gamma_names) &&
           language_texts_given(data.color_correction_names) &&
           language_texts_given(data.roll_tension_names) &&
           language_texts_given(data.platen_gap_names) &&
           language_texts_given(data.color_paper_types) &&
           language_texts_given(data.mono_paper_types);
}

// The monochrome paper types are the first papers of the colour list under the same names (the
// monochrome print-mode table holds the rows of those papers). A language writes them in both
// lists, since the model-file generator reads its data as written; this holds the two alike.
constexpr bool monochrome_papers_copy_color_papers(const Language_Data& data)
{
    constexpr std::size_t mono = std::extent_v<decltype(Language_Data::mono_paper_types)>;
    static_assert(mono <= std::extent_v<decltype(Language_Data::color_paper_types)>,
                  "the monochrome papers are among the colour ones");
    for (std::size_t i = 0; i < mono; ++i) {
        if (!language_text_given(data.mono_paper_types[i]) ||
            !language_text_given(data.color_paper_types[i]) ||
            std::u16string_view(data.mono_paper_types[i]) !=
                std::u16string_view(data.color_paper_types[i])) {
            return false;
        }
    }
    return true;
}

// A translation of the version block: the language identifier and the code page of its texts.
struct Version_Translation
{
    std::uint16_t language;
    std::uint16_t code_page;
};

// The translation as the version block stores it: the code page in the high word.
constexpr std::uint32_t version_translation(Version_Translation translation)
{
    return (static_cast<std::uint32_t>(translation.code_page) << 16) | translation.language;
}
