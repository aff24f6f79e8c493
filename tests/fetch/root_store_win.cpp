// root_store add|remove|has CA.pem: puts a certificate authority of a test into the current user's
// Root store of the system (as a user who trusts it would), takes it out again, or says whether it
// is there (exit code 0 when it is, 1 when not, 2 on an error). Windows asks the user to confirm
// an authority added to this store; Wine adds it without asking, so the tests run it there.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The certificate's DER bytes from a PEM file; empty when it holds none.
std::vector<BYTE> ReadPem(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DWORD size = 0;
    if (pem.empty() || !CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()),
                                             CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
        return {};
    }
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                              der.data(), &size, nullptr, nullptr)) {
        return {};
    }
    der.resize(size);
    return der;
}

int Fail(const char* what) {
    std::fprintf(stderr, "root_store: %s failed, error %lu\n", what, GetLastError());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: root_store add|remove|has CA.pem\n");
        return 2;
    }
    const std::vector<BYTE> der = ReadPem(argv[2]);
    if (der.empty()) return Fail("reading the certificate");
    // The user's own Root store in the registry, the one a user's trust goes into (the system
    // store of that name is a collection that also holds the machine's).
    const HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_A, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, "Root");
    if (!store) return Fail("CertOpenStore");
    int result = 2;
    if (std::strcmp(argv[1], "add") == 0) {
        result = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                                  static_cast<DWORD>(der.size()),
                                                  CERT_STORE_ADD_REPLACE_EXISTING, nullptr)
                     ? 0
                     : Fail("CertAddEncodedCertificateToStore");
    } else {
        const PCCERT_CONTEXT wanted =
            CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
        if (!wanted) {
            result = Fail("CertCreateCertificateContext");
        } else {
            const PCCERT_CONTEXT found =
                CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr);
            if (std::strcmp(argv[1], "has") == 0) {
                result = found ? 0 : 1;
                if (found) CertFreeCertificateContext(found);
            } else if (std::strcmp(argv[1], "remove") == 0) {
                // Deleting frees the context found; a certificate not there is removed already.
                result = !found || CertDeleteCertificateFromStore(found)
                             ? 0
                             : Fail("CertDeleteCertificateFromStore");
            } else {
                if (found) CertFreeCertificateContext(found);
                std::fprintf(stderr, "root_store: unknown action %s\n", argv[1]);
            }
            CertFreeCertificateContext(wanted);
        }
    }
    // Written to the registry now: a context still held would keep the store from closing.
    if (result == 0 && std::strcmp(argv[1], "has") != 0 &&
        !CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr)) {
        result = Fail("CertControlStore");
    }
    CertCloseStore(store, 0);
    return result;
}
