// The "VORTA Custom Properties" dialog: edits the custom data items of one plotter definition's
// configuration (colour substitution, paper type, bidirectional printing, colour correction, gamma
// and, through the "Paper Config" dialog, the paper settings of the current paper type), and keeps
// the per-paper records in the advanced-definitions store and its working file.
//
// HT_RASTER_Plotter_Definition::CustomConfigure runs it modally; OK is the only writer of the
// host's configuration. Opening reads everything again (items and working file), so nothing of an
// earlier run carries over but the process-wide state of dialog_state.h and working_file.h.
#pragma once

#include <cstdint>

#include "afxwin.h"
#include "color_combo_box.h"
#include "paper_settings.h"
#include "plotcfg.h"
#include "resource.h"

class HT_RASTER_Plotter_Definition;

class CDlgCustomSettings : public CDialog
{
public:
    enum
    {
        IDD = IDD_CUSTOM_SETTINGS
    };

    CDlgCustomSettings(HT_Smart_Pointer<HT_RASTER_Plotter_Definition> definition, CWnd* parent);
    ~CDlgCustomSettings() override;

    // A modeless dialog from the template under `parent`; the other arguments are ignored. The
    // driver itself always runs the dialog modally.
    BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, CCreateContext* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    INT_PTR DoModal() override;

private:
    // ---- Members, in the order the dialog's data model lists them ----
    // Private: the host and the suites reach them only through the definition's items and the
    // dialog's controls.
    HMODULE m_hColorModule; // color.dll, loaded at the first "Other Colors"; never freed here
    BOOL m_bApplyColorConversion;
    BOOL m_bConvertAllToBlack;
    BOOL m_bApplyRow1;
    BOOL m_bApplyRow2;
    BOOL m_bApplyRow3;

    // The six colour lists: screen colours (Compare) and the colours printed instead (Swap).
    CColorComboBox m_cbCompare1;
    CString m_strCompare1;
    std::int32_t m_colorCompare1;
    int m_otherItemCompare1;
    CColorComboBox m_cbCompare2;
    CString m_strCompare2;
    std::int32_t m_colorCompare2;
    int m_otherItemCompare2;
    CColorComboBox m_cbCompare3;
    CString m_strCompare3;
    std::int32_t m_colorCompare3;
    int m_otherItemCompare3;
    CColorComboBox m_cbSwap1;
    CString m_strSwap1;
    std::int32_t m_colorSwap1;
    int m_otherItemSwap1;
    CColorComboBox m_cbSwap2;
    CString m_strSwap2;
    std::int32_t m_colorSwap2;
    int m_otherItemSwap2;
    CColorComboBox m_cbSwap3;
    CString m_strSwap3;
    std::int32_t m_colorSwap3;
    int m_otherItemSwap3;

    BOOL m_bColorMode;
    CString m_strColorCorrect;
    std::int32_t m_nColorCorrect;
    CString m_strGamma;
    std::int32_t m_nGamma;
    CString m_strPaperType;
    std::int32_t m_nPaperKindMatte;
    std::int32_t m_nPaperKindPhoto;
    std::int32_t m_nBidirectional;
    std::int32_t m_nCartridge; // 0 matte black ink, any other value photo black ink
    std::int32_t m_nColor4Mode;
    std::int32_t m_nDeviceId;
    BOOL m_bResolution720; // the horizontal resolution is not exactly 360 dpi
    std::int32_t m_nPrintModeRow;
    BOOL m_bColorCorrectAllowed;
    struct Resolution
    {
        float x;
        float y;
    } m_resolution;
    std::int32_t m_customColor; // working colour of the row being handled; -1 is none
    std::int32_t m_customColorCompare1;
    std::int32_t m_customColorCompare2;
    std::int32_t m_customColorCompare3;
    std::int32_t m_customColorSwap1;
    std::int32_t m_customColorSwap2;
    std::int32_t m_customColorSwap3;
    HT_Smart_Pointer<HT_RASTER_Plotter_Definition> m_definition;

    // The configuration's items as found at open (null when absent); the per-resolution ones hold
    // the item of the current resolution.
    using Item = HT_Smart_Pointer<HT_Custom_Config_Item>;
    Item m_itemChangeColor;
    Item m_itemDraw2Black;
    Item m_itemConvertColor1;
    Item m_itemConvertColor2;
    Item m_itemConvertColor3;
    Item m_itemCompare1;
    Item m_itemCompare2;
    Item m_itemCompare3;
    Item m_itemSwap1;
    Item m_itemSwap2;
    Item m_itemSwap3;
    Item m_itemDeviceId;
    Item m_itemGammaMode;
    Item m_itemPaperKindMatte;
    Item m_itemPaperKindPhoto;
    Item m_itemBothSideProcess;
    Item m_itemColorCorrectMode;
    Item m_itemFeedOffset;
    Item m_itemInkDensity;
    Item m_itemPaperThick;
    Item m_itemVacuumIndex;
    Item m_itemCartrigeOpt;
    Item m_itemColor4Mode;
    Item m_itemPageDryingTime;
    Item m_itemPlatenGapMode;
    Item m_itemRollTensionMode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnHelp();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnApplyColorConversion();
    afx_msg void OnConvertAllToBlack();
    afx_msg void OnApplyRow1();
    afx_msg void OnApplyRow2();
    afx_msg void OnApplyRow3();
    afx_msg void OnCloseupCompare1();
    afx_msg void OnCloseupCompare2();
    afx_msg void OnCloseupCompare3();
    afx_msg void OnCloseupSwap1();
    afx_msg void OnCloseupSwap2();
    afx_msg void OnCloseupSwap3();
    afx_msg void OnEditchangeColorCorrect();
    afx_msg void OnEditupdateColorCorrect();
    afx_msg void OnSelchangeColorCorrect();
    afx_msg void OnEditchangeGamma();
    afx_msg void OnEditupdateGamma();
    afx_msg void OnSelchangeGamma();
    afx_msg void OnEditchangePaperType();
    afx_msg void OnEditupdatePaperType();
    afx_msg void OnSelchangePaperType();
    afx_msg void OnPaperConfig();
    afx_msg void OnExport();
    afx_msg void OnImport();
    afx_msg void OnBidirectional();
    DECLARE_MESSAGE_MAP()

private:
    // What one colour list is made of: its controls, its item and the members that hold its state.
    struct Color_Row
    {
        int list_id;
        int apply_id; // the row's "Apply" check box
        const char16_t* key;
        bool printed; // a list of printed colours, which ends with "Other Colors"
        CColorComboBox CDlgCustomSettings::*box;
        CString CDlgCustomSettings::*text;
        std::int32_t CDlgCustomSettings::*color;
        int CDlgCustomSettings::*other_item;
        std::int32_t CDlgCustomSettings::*custom_color;
        Item CDlgCustomSettings::*item;
    };
    // The selection each colour list showed when the dialog opened (CB_ERR for none).
    int m_openSelection[6] = {CB_ERR, CB_ERR, CB_ERR, CB_ERR, CB_ERR, CB_ERR};
    // The working file exists but could not be read at opening: the records in memory are the
    // defaults, not its records, so OK leaves it as it is (until an import replaces it).
    bool m_keepWorkingFile = false;
    static const Color_Row kColorRows[6];

    // Where the dialog keeps each per-resolution paper setting (kPaperSettings): its item
    // reference and, for gamma and bidirectional printing, its value member; the seven others
    // live in detail_values. In the order of Paper_Setting.
    struct Setting_Members
    {
        Paper_Setting setting;
        Item CDlgCustomSettings::*item;
        std::int32_t CDlgCustomSettings::*value; // null: the value is in detail_values
    };
    static constexpr Setting_Members kSettingMembers[kPaperSettingCount] = {
        {Paper_Setting::gamma, &CDlgCustomSettings::m_itemGammaMode, &CDlgCustomSettings::m_nGamma},
        {Paper_Setting::bidirectional, &CDlgCustomSettings::m_itemBothSideProcess,
         &CDlgCustomSettings::m_nBidirectional},
        {Paper_Setting::roll_tension, &CDlgCustomSettings::m_itemRollTensionMode, nullptr},
        {Paper_Setting::feed_adjustment, &CDlgCustomSettings::m_itemFeedOffset, nullptr},
        {Paper_Setting::color_density, &CDlgCustomSettings::m_itemInkDensity, nullptr},
        {Paper_Setting::drying_time, &CDlgCustomSettings::m_itemPageDryingTime, nullptr},
        {Paper_Setting::paper_thickness, &CDlgCustomSettings::m_itemPaperThick, nullptr},
        {Paper_Setting::paper_suction, &CDlgCustomSettings::m_itemVacuumIndex, nullptr},
        {Paper_Setting::platen_gap, &CDlgCustomSettings::m_itemPlatenGapMode, nullptr},
    };
    static constexpr bool setting_members_agree();
    Item& item_of(Paper_Setting setting);
    std::int32_t& value_of(Paper_Setting setting);

    // ---- Opening
    void open_definitions();
    void make_dialog_palette();
    void read_color_rows();
    void read_check_boxes();
    void enable_color_controls();
    void fill_paper_types();
    void update_color_correction(bool reset_list);
    void read_resolution_settings();
    // The value of a configuration item whose capability must also exist; `fallback` otherwise.
    std::int32_t read_checked_item(const char16_t* key, Item& reference, std::int32_t fallback);
    Item find_item(const char16_t* key) const;

    // ---- Colour rows
    void close_up(const Color_Row& row);
    void choose_other_color(const Color_Row& row);
    void load_color_picker();
    int run_color_picker(int current_index);
    void show_row_code(const Color_Row& row);
    void enable_rows_by_apply();
    void set_row_lists(int row, BOOL enable);

    // ---- Shared by the handlers
    // The paper type index of the current ink kind.
    std::int32_t current_paper_index() const;
    // The print-mode row of a paper type at the current resolution: 2 x paper index, plus 1 unless
    // exactly 360 dpi; kNoPrintModeRow for a paper index outside the largest table.
    static constexpr std::int32_t kNoPrintModeRow = -1;
    std::int32_t print_mode_row(std::int32_t paper_index) const;
    // Store or load the record of a paper type at the current resolution (nothing where the store
    // has no record): gamma, bidirectional and the seven paper configuration values.
    bool store_current_record(std::int32_t paper_index);
    bool load_record(std::int32_t paper_index, float resolution);
    // The nine values as a paper record.
    PaperRecordValues shown_record();
    void write_setting(Paper_Setting setting);
    void write_paper_settings();
    void show_gamma();
    void show_bidirectional();
    void show_error(UINT text_id);
    CString load_text(UINT id) const;
    CString file_filter() const;
};
