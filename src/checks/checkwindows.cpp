/*
 * Opens the modal check dialogs for tax codes, VAT numbers, IBANs and payment cards. Each dialog
 * is built on the stack with the typed text and the opener as parent, then centred and run until
 * it closes. The tax-code button chooses by content: a company's all-digit number goes to the VAT
 * check instead.
 */
#include "checkwindows.h"

#include "checkdialogs.h"
#include "store/values.h"

namespace pratelia::checks {

namespace {
// Each opening makes a fresh dialog, discarded when it closes.
template <class Dialog>
void showModal(QWidget *opener, const QString &text)
{
    Dialog dialog(text, opener);
    dialog.centre();
    dialog.exec();
}
} // namespace

void showTaxCodeButton(QWidget *opener, const QString &taxCode)
{
    // Trimmed before choosing, so the dialog gets the code without surrounding blanks.
    const QString code = taxCode.trimmed();
    if (isCompanyNumber(code))
        showVatCheck(opener, code);
    else
        showTaxCodeCheck(opener, code);
}

void showTaxCodeCheck(QWidget *opener, const QString &text)
{
    showModal<TfrmCodFisc>(opener, text);
}

void showVatCheck(QWidget *opener, const QString &text)
{
    showModal<TfrmPartitaIva>(opener, text);
}

void showIbanCheck(QWidget *opener, const QString &text)
{
    showModal<TfrmIban>(opener, text);
}

void showCardCheck(QWidget *opener, const QString &text)
{
    showModal<TfrmCarta>(opener, text);
}

} // namespace pratelia::checks
