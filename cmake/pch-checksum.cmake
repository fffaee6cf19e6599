# cmake -DGCH=file -P pch-checksum.cmake: writes GCH's checksum to GCH.sum, which ccache reads in its place.
file(SHA256 ${GCH} sum)
file(WRITE ${GCH}.sum.tmp "${sum}\n")
file(RENAME ${GCH}.sum.tmp ${GCH}.sum)
