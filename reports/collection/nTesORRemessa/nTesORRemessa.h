#pragma once
// Remittance list: the titles of one bank remittance (bank, agency, account
// and cash account in the header, one line per title, the total). The rows
// come from the process that started the report (mode "P", by reference in
// pClientDataSet) or from the remittance provider created by name; the report
// owns neither. Its dialog fills the layout-dependent option lists.
//
//   nTesORRemessa.cpp         the run: rows, order, header, lines and total
//   nTesORRemessaDialogo.cpp  the parameter dialog's reactions
//   nTesORRemessaListas.cpp   the option lists by remittance layout
#include <memory>
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnClientDataSet;
class TnDMPowerParam;
class TnFraControle;

class TnTesORRemessa : public TnrwBaseDll {
public:
  explicit TnTesORRemessa(TnrwReport *_ARep);
  ~TnTesORRemessa() override;

  static std::string Versao() { return "[versao: 1.1.110.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

  // Each rebuilds one option list from the current layout number.
  void ConfiguraComboMulta();
  void ConfigurarComboJuro();
  void ConfigurarParametroIdentificacaoOcorrencia();

private:
  // Run
  void ImprimirTudo();
  void Liberar();
  TnClientDataSet *DadosDoProvedor();
  void Ordenar(int ordem);
  void LocalizarColunas();
  void ConferirContas(const std::string &carteira);
  void DefinirCabecalho();
  void DefinirLinha(const std::string &carteira);
  std::string Texto(int ix) const;

  // Dialog
  void ConfigurarComboEspecie(int tipoEmissao);
  void AtribuirListaEspecie(const std::string &lista, const std::string &padrao);
  void HabilitarEspecie(int layout);
  void ReagirEmissaoBoleto();
  void ReagirProtesto();
  void ReagirLayout();
  int NumeroLayout() const;
  TnFraControle *Editor(const std::string &nome) const;
  std::string TextoEditor(const std::string &nome) const;
  void DefinirEditor(const std::string &nome, const std::string &texto);
  void Ligar(const std::string &nome, bool ligado);
  void AtribuirLista(const std::string &nome, const std::string &lista, const std::string &padrao);

  TnClientDataSet *FDados = nullptr; // the provider's or the starting process's, never ours
  std::unique_ptr<TnDMPowerParam> FProvedor;
  int ixCodigoBanco = 0, ixNomeBanco = 0, ixNumeroAgencia = 0, ixNumeroConta = 0, ixDigitoConta = 0,
      ixCodigoCaixaConta = 0, ixCodigoCliente = 0, ixRazaoSocialCLiente = 0, ixNumeroDctoCR = 0, ixNossoNumero = 0,
      ixDataEmissaoCR = 0, ixDataVctoCR = 0, ixValorCR = 0, ixCodigoEscrit = 0, ixNomeEscrit = 0;
};

} // namespace nrw
