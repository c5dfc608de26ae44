#pragma once
// Receipt for payments made: for each payment receipt of an office (the
// payables module's ZOLRECIBOPAGAMENTO), one page per copy with the amount in
// figures and in words, the paying office and its default address, the
// accounts charged, place and date, and the supplier. Selected by office and,
// optionally, by settlement or by payable.
//
//   nTesORReciboTransacaoPagamento.cpp           the run: parameters, the three queries
//   nTesORReciboTransacaoPagamentoImpressao.cpp  one copy: amount in words, accounts, place and date
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "data/Mapper.h"
#include "engine/BaseDll.h"

namespace nrw {

class TField;

// One payment receipt of the receipt query.
struct TnMapperRecibo {
  TField *NumeroRecibo = nullptr;
  TField *ValorBaixa = nullptr;
  TField *DataLancamentoBaixa = nullptr;
  TField *NomeFornec = nullptr;
  TField *InscrFederalFornec = nullptr;
  TField *NomeEscrit = nullptr;
  TField *InscrFederalEscrit = nullptr;
  TField *LogradouroCompl = nullptr;
  TField *NrEndereco = nullptr;
  TField *NomeMunic = nullptr;
  TField *SiglaEstado = nullptr;
  static MapperMembers<TnMapperRecibo> Members() {
    return {{"NumeroRecibo", &TnMapperRecibo::NumeroRecibo},
            {"ValorBaixa", &TnMapperRecibo::ValorBaixa},
            {"DataLancamentoBaixa", &TnMapperRecibo::DataLancamentoBaixa},
            {"NomeFornec", &TnMapperRecibo::NomeFornec},
            {"InscrFederalFornec", &TnMapperRecibo::InscrFederalFornec},
            {"NomeEscrit", &TnMapperRecibo::NomeEscrit},
            {"InscrFederalEscrit", &TnMapperRecibo::InscrFederalEscrit},
            {"LogradouroCompl", &TnMapperRecibo::LogradouroCompl},
            {"NrEndereco", &TnMapperRecibo::NrEndereco},
            {"NomeMunic", &TnMapperRecibo::NomeMunic},
            {"SiglaEstado", &TnMapperRecibo::SiglaEstado}};
  }
};

// One account charged by a receipt.
struct TnMapperConta {
  TField *DescrConta = nullptr;
  static MapperMembers<TnMapperConta> Members() { return {{"DescrConta", &TnMapperConta::DescrConta}}; }
};

class TnTesORReciboTransacaoPagamento : public TnrwBaseDll {
public:
  explicit TnTesORReciboTransacaoPagamento(TnrwReport *_ARep);
  ~TnTesORReciboTransacaoPagamento() override;

  static std::string Versao() { return "[versao: 1.1.108.0]"; }

  void ImprimirInterno() override;

private:
  // Run (nTesORReciboTransacaoPagamento.cpp)
  void LerParametros();
  std::string SqlWhere();
  std::string ListaRecibos();
  void AbrirDados();
  void ImprimirRecibos();
  void Liberar();

  // One copy (nTesORReciboTransacaoPagamentoImpressao.cpp)
  void ImprimirVia(int via);
  void DefinirExtenso();
  void ImprimirContas();

  int32_t FQuantidadeCopia = 1, FCodigoEscrit = 0, FCodigoAcerto = 0, FCodigoPagarCab = 0, FCodigoPagar = 0,
          FCodigoPagBaixa = 0;
  std::unique_ptr<TnClientDataSet> FCdsRecibo, FCdsConta;
  TnMapperRecibo *FMapperRecibo = nullptr; // owned by FCdsRecibo
  TnMapperConta *FMapperConta = nullptr;   // owned by FCdsConta
};

} // namespace nrw
