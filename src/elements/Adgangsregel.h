// Which events and files a reader may see: the reader's rights level, and whether a web export is
// running (then the guest's rule holds whatever the rights). Every loader, writer, count and index
// builder of events takes one, so the rule is decided in one place.
#pragma once

namespace korvo::elements {

class Adgangsregel
{
public:
    explicit Adgangsregel(int rettigheder, bool webeksport = false);
    // Sees everything: repairs and other whole-archive work that shows nothing to a reader.
    static Adgangsregel alt();

    bool webeksport() const { return m_webeksport; }
    // The rights level the rule applies: 0 during a web export.
    int rettigheder() const;

    bool maa_se_begivenhed(int adgang) const;
    bool maa_se_fil(int adgang) const;

private:
    int m_rettigheder;
    bool m_webeksport;
};

} // namespace korvo::elements
