#!/usr/bin/env python3
# Takes SDL disk-driver recordings (16-bit stereo) apart into the looping
# music and the effects on top of it, and with two recordings tells whether
# each effect of the second is heard sample for sample as in the first.
# Usage: bench/recording.py fon.wav FIRST.raw [SECOND.raw]
import sys, struct, array
def wav_data(path):
    b=open(path,'rb').read(); at=12
    while at+8<=len(b):
        cid=b[at:at+4]; n=struct.unpack('<I',b[at+4:at+8])[0]
        if cid==b'data':
            a=array.array('h'); a.frombytes(b[at+8:at+8+n]); return a
        at+=8+n+(n&1)
M=wav_data(sys.argv[1])
def decompose(path):
    R=array.array('h'); R.frombytes(open(path,'rb').read())
    # Where the music starts: found by stretches of it heard with no effect
    # on top (a game's preview plays its effects before the music).
    raw=R.tobytes()
    b0=len(R)
    for k in range(0,len(M)-64,8192):
        key=M[k:k+64].tobytes()
        at=raw.find(key)
        while at>=0 and at%4!=(2*k)%4: at=raw.find(key,at+2)
        if at>=0 and any(M[k:k+64]):
            b0=at//2-k; break
    L=len(M)
    D=[R[i]-(M[(i-b0)%L] if i>=b0 else 0) for i in range(len(R))]
    runs=[]; start=None; last=None
    for i,v in enumerate(D):
        if v:
            if start is None: start=i
            elif i-last>2000: runs.append((start,last+1)); start=i
            last=i
    if start is not None: runs.append((start,last+1))
    return R,b0,D,runs
res={}
for p in sys.argv[2:]:
    R,b0,D,runs=decompose(p)
    res[p]=(D,runs,R,b0)
    print(p,'samples',len(R),'music from',b0,'effects',len(runs),'lengths',[b-a for a,b in runs])
ps=sys.argv[2:]
BLOCK=4096  # a sound starts on a block of 2048 stereo frames
if len(ps)==2:
    (D1,r1,_,_),(D2,r2,R2,o2)=res[ps[0]],res[ps[1]]
    # Where an effect may start in the first recording: each block boundary
    # inside its runs, by its first samples.
    starts={}
    for a,b in r1:
        for at in range(a-a%BLOCK, b, BLOCK):
            starts.setdefault(tuple(D1[at:at+32]),[]).append(at)
    matched=unmatched=clipped=beyond=0
    # Music and effect summed past full scale are clipped, so there the
    # difference from the music alone hangs on where the effect fell on it.
    def clips(at,n): return any(abs(R2[o2+i])>=32767 for i in range(at,min(at+n,len(R2)-o2)))
    for a,b in r2:
        at=a-a%BLOCK
        while at<b:
            best=0; beyond_here=0
            for c in starts.get(tuple(D2[at:at+32]),[]):
                n=0
                while at+n<b and c+n<len(D1) and D1[c+n]==D2[at+n]: n+=1
                if c+n==len(D1) and at+n<b:  # the first recording ends here: the rest is not to judge
                    unjudged=b-at-n; n=b-at
                    if n>best: best=n; beyond_here=unjudged
                    continue
                if n>best: best=n; beyond_here=0
            if best==0:
                n=min(BLOCK,b-at)
                if clips(at,n): clipped+=n
                else: unmatched+=n
                at+=BLOCK; continue
            # A new effect cuts the last off at a block boundary, though
            # its first samples may match what the last would have played.
            beyond+=beyond_here; matched-=beyond_here
            end=at+best
            back=end-end%BLOCK
            if back>at:
                matched+=back-at; at=back
            else:
                matched+=best
                skip=min((-end)%BLOCK, max(b-end,0))
                if clips(end,skip): clipped+=skip
                else: unmatched+=skip
                at=end+skip
    print('samples of the effects as heard in the first recording: %d of %d; in blocks that clip: %d;'
          ' after the first recording ended: %d' % (matched, matched+unmatched+clipped, clipped, beyond))
