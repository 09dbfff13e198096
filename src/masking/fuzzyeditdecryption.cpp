/*
 * Installs a callback on a fuzzy edit that, when run, checks the "vieworder" right, builds a
 * sensitive key from the captured names and the edit's current properties, and asks a decryptor in
 * "view" mode, backed by the session cache, for the clear text. Refusals are told as information
 * and exceptions as warnings.
 */
#include "masking/fuzzyeditdecryption.h"

#include "controls/qmfuzzyedit.h"
#include "listview/listviewexport.h"
#include "masking/commonlistviewsensitivebase.h"
#include "masking/sensitivedecryptor.h"
#include "masking/sensitiveinfocacheentity.h"
#include "ui/interaction.h"

namespace orva {

void AttachFuzzyEditDecryption(TQmFuzzyEdit &edit, const std::string &recordId, const std::string &fieldName,
                               const std::string &kind)
{
    // The names are captured by value; the edit's shop, trade number, mask id, encrypt type and
    // data are read when the callback runs, so later changes to them are used.
    edit.OnExecFuzzy = [recordId, fieldName, kind](TQmFuzzyEdit &self) {
        if (!HasTextRight("vieworder")) {
            self.SetActualText(kNoRightToView);
            return;
        }
        SensitiveInfoTypes::TSensitiveKey key;
        key.keyField = "TradeID";
        key.recordId = recordId;
        key.shopId = self.ShopID;
        key.kind = kind;
        key.fieldName = fieldName;
        key.tradeNo = self.ApiTradeNO;
        key.maskId = self.ReceiverMaskID;
        key.encryptType = self.EncryptType;
        key.secret = self.SensitiveData;
        try {
            // A new decryptor and a freshly read context are made on every run.
            TSensitiveDecryptor decryptor(TDecryptContext::Read("view"), TSensitiveInfoCacheEntity::Session());
            const TDecryptAnswer answer = decryptor.AnswerOne(key);
            if (answer.ok)
                self.SetActualText(answer.clearText);
            else
                ShowMessage(answer.error, "提示", MessageIcon::Information, self.window());
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, self.window());
        }
    };
}

} // namespace orva
