#include "suite/CabecalhoBancario.h"

#include "app/SQLDataSet.h"
#include "data/TextHelpers.h"
#include "engine/BaseDll.h"
#include "rtl/Rtl.h"

namespace nrw {

std::string DescricaoCaixaConta(const std::string &codigoCaixaConta) {
  // The code reaches the SQL only as an integer literal.
  return VarToStr(nDMSQLDataSet()->PegarValorCampo(
      "CAIXACONTA", "DESCRCAIXACONTA", " CODIGOCAIXACONTA = " + IntToStr(StrToIntDef(Trim(codigoCaixaConta), -1))));
}

void DefinirCabecalhoBancario(TnrwBaseDll &rep, const TnContaBancaria &conta) {
  const std::string descricao = DescricaoCaixaConta(conta.codigoCaixaConta);
  rep.RepParam("pImpBanco", PreencherEsquerda(conta.codigoBanco, 3, '0') + " " + conta.nomeBanco);
  rep.RepParam("pImpAgencia", PreencherEsquerda(conta.numeroAgencia, 5, '0'));
  rep.RepParam("pImpContaBancaria", conta.numeroConta + "-" + conta.digitoConta);
  rep.RepParam("pImpCaixaConta", PreencherEsquerda(conta.codigoCaixaConta, 4, '0') + " " + descricao);
}

} // namespace nrw
