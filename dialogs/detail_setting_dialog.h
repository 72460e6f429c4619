// The "Paper Config" dialog: the seven print settings of the current paper type at the current
// resolution (colour density, drying time per page, paper feed adjustment, paper thickness, paper
// suction, roll paper back tension, platen gap). It starts from detail_values and writes them back
// on OK; "Reset To Defaults" shows the row detail_values.default_row of the default settings table.
#pragma once

#include "afxcmn.h"
#include "afxwin.h"
#include "resource.h"

class CDlgDetailSetting : public CDialog
{
public:
    enum
    {
        IDD = IDD_DETAIL_SETTING
    };

    explicit CDlgDetailSetting(CWnd* pParent = nullptr);
    ~CDlgDetailSetting() override;

    INT_PTR DoModal() override;

    CString m_strFeedAdjustment;
    int m_nFeedAdjustment = 0;
    CString m_strDryingTime;
    int m_nDryingTime = 0;
    CString m_strPaperThickness;
    int m_nPaperThickness = 0;
    CString m_strBackTension;
    int m_nBackTension = 0;
    CString m_strPlatenGap;
    int m_nPlatenGap = 0;
    int m_nPaperSuction = 0;
    CSliderCtrl m_sliderColorDensity;
    CSliderCtrl m_sliderDryingTime;
    CSliderCtrl m_sliderFeedAdjustment;
    CSliderCtrl m_sliderPaperSuction;
    CString m_strColorDensity;
    int m_nColorDensity = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnResetToDefaults();
    afx_msg void OnEditchangeBackTension();
    afx_msg void OnEditupdateBackTension();
    afx_msg void OnSelchangeBackTension();
    afx_msg void OnOutofmemoryDensitySlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnOutofmemoryDryingSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnOutofmemoryFeedSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnOutofmemorySuctionSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReleasedcaptureDensitySlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReleasedcaptureDryingSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReleasedcaptureFeedSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReleasedcaptureSuctionSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateColorDensity();
    afx_msg void OnUpdateDryingTime();
    afx_msg void OnUpdateFeedAdjustment();
    afx_msg void OnUpdatePaperThickness();
    afx_msg void OnCustomdrawDensitySlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomdrawDryingSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomdrawFeedSlider(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEditchangePlatenGap();
    afx_msg void OnEditupdatePlatenGap();
    afx_msg void OnSelchangePlatenGap();

    DECLARE_MESSAGE_MAP()

private:
    // One numeric edit: its control, text and value members, the slider that follows it (none for
    // the thickness), its limits and whether a leading sign is accepted.
    struct Numeric_Edit;
    void correct_edit(const Numeric_Edit& edit);
    // Keeps the value members inside the ranges the dialog offers.
    void clamp_values();
    // Shows the value members: sliders, edits and both lists.
    void show_values();
    // Selects the rows of the value members in both lists.
    void select_list_rows();
    // Slider to edit: the slider's position into the value member and into the edit.
    void show_slider_value(CSliderCtrl& slider, int& value, CString& text, int edit_id);
};
